// The drawing layer on an image (pixels) and on a recording context (the
// calls it makes): colour codes, caches, clipping, dashes, depth, text.
#include <gtest/gtest.h>

#include "platform/dc.h"
#include "platform/font.h"

#include <algorithm>
#include "views/draw.h"
#include "views/text_layout.h"

#include <string>
#include <vector>

namespace {

// Red sits in the low byte of a pixel value, so 0x0000FF is pure red and not blue as in RRGGBB
// order.
const uint32_t WHITE = 0xFFFFFF, BLACK = 0, RED = 0x0000FF;

// A target of the given kind as the main-window target, its whole area
// the client and the clip.
struct LayerFixture : ::testing::Test {
    dc_rec *dc = nullptr;
    // Rectangles here include their right and bottom edges, hence w - 1 and h - 1: a 200 by 120
    // target gets the client area 0, 0, 199, 119. The client rectangle must be set before it is
    // used as the clip.
    void start(dc_rec *target, int w, int h) {
        dc = target;
        client_rect = {0, 0, w - 1, h - 1};
        view_rect = client_rect;
        ASSERT_EQ(draw_begin(dc), dc);
        set_clip_r(&client_rect);
    }
    // The drawing state is global, so whatever a test may have changed goes back to its neutral
    // value before the next test. The loop ends every nested draw_begin a test left open, so the
    // target is no longer in use when it is deleted.
    void TearDown() override {
        set_dash(0);
        pen_width = 1;
        fade_percent = 0;
        printing = 0;
        repaint_on = 1;
        set_color_remap(-1, -1);
        free_font_cache(1);
        while (draw_depth > 0) draw_end();
        dc_delete(dc);
    }
    uint32_t px(int x, int y) { return dc_get_pixel(dc, x, y); }
    std::vector<std::string> log_from(int first) {
        std::vector<std::string> out;
        for (int i = first; i < dc_record_count(dc); i++) out.push_back(dc_record_line(dc, i));
        return out;
    }
    // rfind with position 0 matches only at the start of a line, so a prefix such as "select_pen 2
    // 1" picks out one pen style and width whatever colour follows.
    int count_prefix(const char *prefix) {
        int n = 0;
        for (int i = 0; i < dc_record_count(dc); i++)
            if (std::string(dc_record_line(dc, i)).rfind(prefix, 0) == 0) n++;
        return n;
    }
};

struct ImageLayer : LayerFixture {
    void SetUp() override { start(dc_create_image(200, 120), 200, 120); }
};
struct RecordLayer : LayerFixture {
    // Setting up the target can itself write to the log; clearing it lets a test count from zero.
    void SetUp() override {
        start(dc_create_record(200, 120), 200, 120);
        dc_record_clear(dc);
    }
};

TEST_F(ImageLayer, FillRectIsInclusiveOnAllSides) {
    fill_rect(20, 15, 10, 10, 12); // corners in any order
    EXPECT_EQ(px(10, 10), RED);
    EXPECT_EQ(px(20, 15), RED);
    EXPECT_EQ(px(21, 12), WHITE);
    EXPECT_EQ(px(15, 16), WHITE);
    EXPECT_EQ(px(9, 12), WHITE);
    fill_rect_brush(30, 30, 32, 31, 15);
    EXPECT_EQ(px(32, 31), BLACK);
    EXPECT_EQ(px(33, 31), WHITE);
    draw_rect_outline(40, 40, 45, 44, 15);
    EXPECT_EQ(px(45, 44), BLACK); // the outline's four corners are all drawn
    EXPECT_EQ(px(40, 44), BLACK);
    EXPECT_EQ(px(42, 42), WHITE);
}

TEST_F(ImageLayer, LineLeavesOutItsEnd) {
    draw_line(0, 60, 10, 60, 15);
    EXPECT_EQ(px(0, 60), BLACK);
    EXPECT_EQ(px(9, 60), BLACK);
    EXPECT_EQ(px(10, 60), WHITE);
}

TEST_F(ImageLayer, XorTwiceRestores) {
    fill_rect(0, 0, 50, 50, 25);
    // The first point lies inside the filled square, the second on its corner. Both are covered by
    // the XOR shapes below, as is (70, 70) on the white ground, so the restore is checked on both
    // backgrounds.
    uint32_t before = px(30, 30), edge = px(50, 50);
    set_xor_mode(3);
    // Combining a pixel twice with the same value gives back the original, so the first round must
    // change the picture and the second must undo it exactly.
    for (int i = 0; i < 2; i++) {
        fill_rect(20, 20, 80, 80, 14);
        draw_line(0, 0, 100, 100, 1);
        if (i == 0) {
            EXPECT_NE(px(30, 30), before);
        }
    }
    set_xor_mode(0);
    EXPECT_EQ(px(30, 30), before);
    EXPECT_EQ(px(50, 50), edge);
    EXPECT_EQ(px(70, 70), WHITE);
}

TEST_F(ImageLayer, ClipLimitsEveryPrimitive) {
    set_clip(50, 50, 60, 60);
    fill_rect(0, 0, 199, 119, 15);
    EXPECT_EQ(px(50, 50), BLACK);
    EXPECT_EQ(px(60, 60), BLACK);
    EXPECT_EQ(px(49, 55), WHITE);
    EXPECT_EQ(px(61, 55), WHITE);
    EXPECT_EQ(px(55, 61), WHITE);
    rect_rec got;
    get_clip_rect(&got);
    EXPECT_EQ(got.right, 60);
    rect_rec a = {0, 0, 10, 10}, b = {5, -5, 20, 8}, out;
    intersect_rect(&out, &a, &b);
    // The overlap takes the larger left and top and the smaller right and bottom: max(0, 5) = 5,
    // max(0, -5) = 0, min(10, 20) = 10, min(10, 8) = 8.
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(out.right, 10);
    EXPECT_EQ(out.bottom, 8);
}

TEST_F(ImageLayer, ColourMinusTwoDrawsNothing) {
    fill_rect(0, 0, 199, 119, -2);
    draw_line(0, 0, 100, 100, -2);
    fill_circle(50, 50, 20, -2);
    fill_quad(0, 0, 50, 0, 50, 50, 0, 50, -2, -2);
    // A grid of every seventh pixel is enough: the diagonal line would pass through (7, 7) and
    // (14, 14), and the filled shapes are much wider than the step.
    for (int y = 0; y < 120; y += 7)
        for (int x = 0; x < 200; x += 7) ASSERT_EQ(px(x, y), WHITE) << x << "," << y;
}

TEST_F(ImageLayer, TextSitsOnTheBaseline) {
    int cell = font_select(20, 0);
    EXPECT_GT(cell, 14);
    set_text_colors(15, -2);
    draw_text("HHH", 10, 100, 3);
    // The rows are scanned downwards, so top keeps the first row with ink and bottom ends as the
    // last one.
    int bottom = -1, top = -1;
    for (int y = 0; y < 120; y++)
        for (int x = 10; x < 60; x++)
            if (px(x, y) != WHITE) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    // The y given to draw_text is the row just below the letters: a baseline of 100 puts the last
    // ink of "HHH" on row 99.
    EXPECT_EQ(bottom, 99);
    EXPECT_GE(top, 100 - font_ascent);
    // An opaque background fills the cell in the unfaded background colour.
    fade_percent = 100;
    // A full fade towards black would turn a faded red black, so a red pixel in the cell's top
    // left corner shows that the background skipped the fade.
    fade_target = 15;
    set_text_colors(12, 12);
    draw_text("i", 150, 60, 1);
    EXPECT_EQ(px(150, 60 - font_ascent), RED);
}

TEST_F(RecordLayer, MinusTwoMakesNoPenOrBrush) {
    fill_rect(0, 0, 10, 10, -2);
    draw_line(0, 0, 10, 10, -2);
    draw_ellipse(5, 5, 3, -2, 0, 1);
    EXPECT_EQ(dc_record_count(dc), 0);
}

TEST_F(RecordLayer, PensAndBrushesAreMadeOnlyWhenTheyChange) {
    for (int i = 0; i < 5; i++) fill_rect(i * 10, 0, i * 10 + 5, 5, 12);
    EXPECT_EQ(count_prefix("select_pen"), 1);
    EXPECT_EQ(count_prefix("select_brush"), 1);
    EXPECT_EQ(count_prefix("rectangle"), 5);
    fill_rect(0, 0, 5, 5, 1);
    EXPECT_EQ(count_prefix("select_pen"), 2);
    // fill_rect puts right and bottom plus one to the device.
    EXPECT_EQ(log_from(dc_record_count(dc) - 1)[0], "rectangle 0 0 6 6");
}

TEST_F(RecordLayer, SolidLineOutsideTheClipIsSkippedDashedIsNot) {
    set_clip(0, 0, 50, 50);
    // Setting the clip may be logged too, so the log is emptied before the line is tried.
    dc_record_clear(dc);
    draw_line(60, 60, 90, 90, 15);
    EXPECT_EQ(dc_record_count(dc), 0);
    pen_width = 3;
    set_dash(0x000F);
    draw_line(60, 60, 90, 60, 15);
    flush_lines();
    EXPECT_GT(count_prefix("line_to"), 0);
}

TEST_F(RecordLayer, OwnDashSteppingOfWidePens) {
    pen_width = 3; // dash unit 4 pixels per mask bit
    set_dash(0x000F);
    dc_record_clear(dc);
    draw_line(0, 10, 100, 10, 15);
    flush_lines();
    // The mask 0x000F has its low 4 of 16 bits on. At 4 pixels a bit that is 16 pixels drawn and
    // 48 skipped, so strokes start at 0 and 64, and the next would start at 128, past the line's
    // end.
    std::vector<std::string> want = {"select_pen 0 3 000000", "move_to 0 10", "line_to 15 10",
                                     "move_to 64 10", "line_to 79 10"};
    EXPECT_EQ(log_from(0), want);
    // End to start continues the rhythm round a corner.
    dc_record_clear(dc);
    set_dash(0x0F0F);
    draw_line(0, 20, 10, 20, 15);
    draw_line(10, 20, 10, 40, 15);
    flush_lines();
    // The corner pixel is stepped by both lines: the second line's 5th pixel
    // is the 16th of the rhythm, where the mask turns off.
    want = {"move_to 0 20", "line_to 10 20", "line_to 10 24"};
    // The pen has not changed since the first line, so no select_pen appears, and the corner is
    // passed without a new move_to.
    EXPECT_EQ(log_from(0), want);
    // A line starting elsewhere begins with the first mask bit again.
    dc_record_clear(dc);
    draw_line(50, 50, 60, 50, 15);
    flush_lines();
    want = {"move_to 50 50", "line_to 60 50"};
    // The line's 11 pixels fit into the first drawn stretch of 16, so it comes out as one unbroken
    // stroke.
    EXPECT_EQ(log_from(0), want);
    // A stroke of one pixel shows as one pixel; a huge line draws nothing.
    dc_record_clear(dc);
    set_dash(0x0001);
    draw_line(5, 5, 5, 5, 15);
    flush_lines();
    // A device line leaves out its end point, so a stroke from (5, 5) to itself would show
    // nothing; the end is moved one pixel on.
    want = {"move_to 5 5", "line_to 6 6"};
    EXPECT_EQ(log_from(0), want);
    dc_record_clear(dc);
    draw_line(0, 0, 300000, 0, 15);
    flush_lines();
    EXPECT_EQ(dc_record_count(dc), 0);
}

TEST_F(RecordLayer, OnePixelPensDashWithTheTableStyle) {
    set_dash(0x3333); // index 1 of the table: dotted
    draw_line(0, 0, 50, 0, 15);
    EXPECT_EQ(count_prefix("select_pen 2 1"), 1);
    set_dash(0x333f); // index 3: dash dot dot
    draw_line(0, 0, 50, 0, 15);
    EXPECT_EQ(count_prefix("select_pen 4 1"), 1);
    // Outlines stay solid whatever the mask.
    draw_rect_outline(0, 0, 10, 10, 15);
    // Pen style 0 is solid, and the outline selects it although the dash mask is still set.
    EXPECT_EQ(count_prefix("select_pen 0 1"), 1);
    // A mask with all bits on has no gaps, so it is stored as 0, which stands for no dashing.
    set_dash(0xffff);
    EXPECT_EQ(dash_pattern, 0);
}

TEST_F(RecordLayer, PolygonOutlineOnlyOnPaper) {
    // The count passed is 3, but the closed outline runs through four points, so the array also
    // holds the first point again at its end.
    plat_point pts[4] = {{0, 0}, {20, 0}, {10, 20}, {0, 0}};
    draw_polygon(pts, 3, 12, 1);
    EXPECT_EQ(count_prefix("fill_rgn"), 1);
    EXPECT_EQ(count_prefix("polyline"), 0);
    printing = 1;
    draw_polygon(pts, 3, 12, 1);
    EXPECT_EQ(count_prefix("polyline 4 0 0 20 0 10 20 0 0"), 1);
    printing = 0;
}

TEST_F(RecordLayer, EllipseBoxAndArc) {
    draw_ellipse(50, 50, 10, 15, 4, 1);
    circle_outline(20, 20, 5, 15);
    std::vector<std::string> l = log_from(0);
    // The far edges include the fifth argument: 50 - 10 = 40 on the left and top, 50 + 10 + 4 = 64
    // on the right and bottom.
    EXPECT_NE(std::find(l.begin(), l.end(), "ellipse 40 40 64 64"), l.end());
    // The arc's start and end are the same point, (25, 20), which gives a full circle.
    EXPECT_NE(std::find(l.begin(), l.end(), "arc 15 15 25 25 25 20 25 20"), l.end());
}

TEST_F(RecordLayer, DepthCountsAndCaps) {
    EXPECT_EQ(draw_depth, 1);
    for (int i = 0; i < 130; i++) draw_begin(nullptr);
    EXPECT_EQ(draw_depth, 120);
    // Calls beyond the cap are not counted, so 119 ends are enough to come back from 120 to 1,
    // although draw_begin was called 130 more times.
    for (int i = 0; i < 119; i++) draw_end();
    EXPECT_EQ(draw_depth, 1);
    EXPECT_EQ(draw_dc, dc);
    draw_end();
    EXPECT_EQ(draw_depth, 0);
    EXPECT_EQ(draw_dc, nullptr);
    draw_end(); // at depth 0: nothing
    EXPECT_EQ(draw_depth, 0);
    // The target is taken again so that TearDown finds it in the same state as after the other
    // tests.
    draw_begin(dc);
}

TEST_F(RecordLayer, TemporaryTargetSavesAndRestoresTheState) {
    rect_rec outer_clip = {5, 5, 50, 50};
    set_clip_r(&outer_clip);
    set_text_colors(12, 3);
    fill_rect(0, 0, 5, 5, 12);
    dc_rec *item = dc_create_record(30, 20);
    draw_state_rec st;
    rect_rec item_client = {0, 0, 29, 19};
    save_window_draw_state(item, &item_client, &st);
    EXPECT_EQ(draw_dc, item);
    EXPECT_EQ(client_rect.right, 29);
    // The temporary target starts at its own depth of 1 instead of nesting on the outer one.
    EXPECT_EQ(draw_depth, 1);
    fill_rect(0, 0, 3, 3, 1);
    restore_draw_state(&st);
    EXPECT_EQ(draw_dc, dc);
    EXPECT_EQ(client_rect.right, 199);
    EXPECT_EQ(clip_rect.left, 5);
    EXPECT_EQ(text_color_code, 12);
    EXPECT_EQ(back_color_code, 3);
    // The item may be deleted only after the restore, since until then it is the current drawing
    // target.
    dc_delete(item);
}

TEST(Colours, RemapFadeAndLetters) {
    // With -1 as its first argument the remap recolours code 0; with a code there, as in the 5
    // below, it recolours that code. Two -1 values switch it off.
    set_color_remap(-1, 12);
    EXPECT_EQ(code_color(0), RED);
    EXPECT_EQ(code_color(19), color_table[19]); // 19 keeps its own slot
    set_color_remap(-1, -1);
    EXPECT_EQ(code_color(0), WHITE);
    set_color_remap(5, 12);
    EXPECT_EQ(code_color(5), RED);
    set_color_remap(-1, -1);
    fade_target = 12;
    fade_percent = 50;
    // The division drops the fraction: 255 * 50 / 100 is 127, or 0x7F.
    EXPECT_EQ(fade_color(BLACK), 0x00007Fu); // 0 + (255 - 0) * 50 / 100
    fade_percent = 100;
    EXPECT_EQ(code_color(15), RED);
    fade_percent = 0;
    EXPECT_EQ(code_color(15), BLACK);
    EXPECT_EQ(slot_letter(1), 'E');
    EXPECT_EQ(slot_letter(6), 'J');
    EXPECT_EQ(slot_letter(7), 0);
    load_system_colors();
    EXPECT_EQ(color_table[32], sys_color(SYS_COLOR_WINDOW));
}

TEST_F(RecordLayer, TextBlockExtentAndLineHeight) {
    font_select(16, 0);
    int lines = -1;
    EXPECT_EQ(text_block_extent(nullptr, "", &lines, 0), 0);
    EXPECT_EQ(lines, 0);
    // A trailing carriage return opens a second, empty line, so the count is 2.
    EXPECT_GT(text_block_extent(nullptr, "ab\r", &lines, 0), 0);
    EXPECT_EQ(lines, 2);
    // In the C source "\\r" is a backslash followed by the letter r, two characters in the text.
    // With the last argument 1 that pair breaks the line too, and the result is the width of the
    // widest line.
    int w1 = text_block_extent(nullptr, "abc\\rlonger line", &lines, 1);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(w1, text_width("longer line", 11));
    EXPECT_GT(line_height(), 0);
}

TEST_F(RecordLayer, SfIgnoresHandlesOutsideTheCache) {
    int cell = font_select(18, 0);
    log_font_rec lf = {};
    lf.height = 40;
    snprintf(lf.face, sizeof lf.face, "Arial");
    // This font is made directly and not by font_select, so the cache does not know it: sf leaves
    // the selected font alone and returns its cell height. The test owns the font and deletes it
    // itself.
    gdi_obj *stranger = gdi_create_font(&lf);
    dc_record_clear(dc);
    EXPECT_EQ(sf(stranger), cell);
    EXPECT_EQ(sf(nullptr), cell);
    EXPECT_EQ(dc_record_count(dc), 0);
    gdi_delete_object(stranger);
}

TEST_F(RecordLayer, DrawingOffStillMeasures) {
    font_select(16, 0);
    repaint_on = 0;
    dc_record_clear(dc);
    fill_rect(0, 0, 10, 10, 12);
    draw_line(0, 0, 10, 10, 12);
    draw_text("abc", 0, 0, 3);
    EXPECT_EQ(dc_record_count(dc), 0);
    // Measuring must work with drawing off, so that a layout can be computed without painting.
    EXPECT_GT(text_width("abc", 3), 0);
    repaint_on = 1;
}

} // namespace

#include "platform/messages.h"
#include "platform/window.h"
#include "shell/mainwin.h"

namespace {

// With no target taken, a primitive takes the main window's context and
// draws into its backing image; the last draw_end lets it go.
TEST(MainWindowTarget, PrimitivesDrawOnTheMainWindow) {
    register_class("DrawTestMain", default_window_proc, 0, nullptr);
    win_rec *w = create_window(0, "DrawTestMain", "main", STYLE_POPUP, 0, 0, 60, 40, nullptr, 0, nullptr);
    ASSERT_NE(w, nullptr);
    win_rec *keep = main_hwnd;
    main_hwnd = w;
    client_rect = {0, 0, 59, 39};
    clip_rect = client_rect;
    ASSERT_EQ(draw_dc, nullptr);
    // No draw_begin comes first: the primitive takes the main window's context itself and leaves
    // it open at depth 1, so a matching draw_end is needed.
    fill_rect(2, 2, 8, 8, 12);
    ASSERT_NE(draw_dc, nullptr);
    EXPECT_EQ(main_dc, draw_dc);
    EXPECT_EQ(draw_depth, 1);
    draw_end();
    EXPECT_EQ(draw_dc, nullptr);
    EXPECT_EQ(main_dc, nullptr);
    // The pixels are read through a newly taken context, which shows that the drawing outlived the
    // one it was made with.
    dc_rec *check = dc_get_window(w);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(dc_get_pixel(check, 8, 8), RED);
    EXPECT_NE(dc_get_pixel(check, 9, 9), RED);
    dc_release_window(check);
    // The global handle is put back before the window is destroyed, so it does not point at a dead
    // window; the class goes last, once no window uses it.
    main_hwnd = keep;
    destroy_window(w);
    unregister_class("DrawTestMain");
}

} // namespace
