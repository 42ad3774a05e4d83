// Pixel rules of the image context: what GDI's semantics promise the
// drawing layer, checked on real pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "platform/picture.h"

#include <string>

namespace {

const colorref WHITE = 0xFFFFFF, BLACK = 0, RED = 0x0000FF;

struct ImageFixture : ::testing::Test {
    dc_rec *dc = nullptr;
    gdi_obj *pen = nullptr, *brush = nullptr;
    void SetUp() override {
        dc = dc_create_image(64, 48);
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override {
        dc_select_object(dc, gdi_stock_object(STOCK_BLACK_PEN));
        dc_select_object(dc, gdi_stock_object(STOCK_WHITE_BRUSH));
        gdi_delete_object(pen);
        gdi_delete_object(brush);
        dc_delete(dc);
    }
    void use_pen(int style, int width, colorref c) {
        gdi_obj *p = gdi_create_pen(style, width, c);
        dc_select_object(dc, p);
        gdi_delete_object(pen);
        pen = p;
    }
    void use_brush(colorref c) {
        gdi_obj *b = gdi_create_solid_brush(c);
        dc_select_object(dc, b);
        gdi_delete_object(brush);
        brush = b;
    }
    colorref px(int x, int y) { return dc_get_pixel(dc, x, y); }
    // Pixels of a row from x0 to x1 as '#' (not white) and '.' (white).
    std::string row(int y, int x0, int x1) {
        std::string s;
        for (int x = x0; x <= x1; x++) s += px(x, y) == WHITE ? '.' : '#';
        return s;
    }
    std::string col(int x, int y0, int y1) {
        std::string s;
        for (int y = y0; y <= y1; y++) s += px(x, y) == WHITE ? '.' : '#';
        return s;
    }
};

TEST_F(ImageFixture, RectangleExcludesRightAndBottom) {
    use_pen(PEN_SOLID, 1, BLACK);
    use_brush(RED);
    dc_rectangle(dc, 10, 10, 20, 15);
    EXPECT_EQ(px(10, 10), BLACK);
    EXPECT_EQ(px(19, 14), BLACK); // the outline's last pixels
    EXPECT_EQ(px(20, 12), WHITE); // right edge left out
    EXPECT_EQ(px(15, 15), WHITE); // bottom edge left out
    EXPECT_EQ(px(15, 12), RED);   // inside in the brush
    // A fill of a rectangle with a brush covers left..right-1 as well.
    gdi_obj *b = gdi_create_solid_brush(BLACK);
    dc_fill_rect(dc, 30, 30, 33, 32, b);
    EXPECT_EQ(row(30, 29, 33), ".###.");
    EXPECT_EQ(col(31, 29, 32), ".##.");
    gdi_delete_object(b);
}

// Small rectangles, where an outline's sides meet or the inside is empty:
// every pixel of left..right-1 and top..bottom-1 is the pen's on the edge
// and the brush's inside, whether the brush has the pen's colour or not.
TEST_F(ImageFixture, RectanglePixelsForEverySmallSize) {
    const colorref BLUE = 0xFF0000;
    for (colorref fill : {BLACK, RED}) {
        use_pen(PEN_SOLID, 1, BLACK);
        use_brush(fill);
        for (int w = 1; w <= 4; w++)
            for (int h = 1; h <= 4; h++) {
                dc_select_object(dc, gdi_stock_object(STOCK_NULL_PEN));
                gdi_obj *clear = gdi_create_solid_brush(BLUE);
                dc_fill_rect(dc, 0, 0, 64, 48, clear);
                gdi_delete_object(clear);
                dc_select_object(dc, pen);
                dc_rectangle(dc, 10, 10, 10 + w, 10 + h);
                for (int y = 8; y < 16; y++)
                    for (int x = 8; x < 16; x++) {
                        int in = x >= 10 && x < 10 + w && y >= 10 && y < 10 + h;
                        int edge = x == 10 || x == 9 + w || y == 10 || y == 9 + h;
                        colorref want = !in ? BLUE : edge ? BLACK : fill;
                        EXPECT_EQ(px(x, y), want) << w << "x" << h << " at " << x << "," << y;
                    }
            }
    }
}

// A part of an image copied out and put back elsewhere has the same
// pixels; a recording context or a part off the image gives no copy.
TEST_F(ImageFixture, CopiedPartPutsBackItsPixels) {
    use_pen(PEN_SOLID, 1, BLACK);
    use_brush(RED);
    dc_rectangle(dc, 2, 2, 9, 7);
    bitmap_rec *bm = bitmap_from_dc(dc, 1, 1, 10, 8);
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bitmap_width(bm), 10);
    EXPECT_EQ(dc_bit_blt(dc, 30, 20, 10, 8, bm, 0, 0, ROP_SRCCOPY), 1);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 10; x++) EXPECT_EQ(px(30 + x, 20 + y), px(1 + x, 1 + y)) << x << "," << y;
    // A part of the copy, from inside it.
    EXPECT_EQ(dc_bit_blt(dc, 50, 40, 3, 2, bm, 1, 1, ROP_SRCCOPY), 1);
    EXPECT_EQ(row(40, 49, 53), ".###.");
    bitmap_delete(bm);

    EXPECT_EQ(bitmap_from_dc(dc, 60, 40, 10, 10), nullptr) << "past the image's edge";
    EXPECT_EQ(bitmap_from_dc(dc, 0, 0, 0, 4), nullptr) << "an empty size";
    dc_rec *rec = dc_create_record(64, 48);
    EXPECT_EQ(bitmap_from_dc(rec, 0, 0, 4, 4), nullptr) << "a recording has no pixels";
    dc_delete(rec);
}

TEST_F(ImageFixture, NullPenRectangleIsOnePixelSmaller) {
    dc_select_object(dc, gdi_stock_object(STOCK_NULL_PEN));
    use_brush(BLACK);
    dc_rectangle(dc, 0, 0, 5, 3);
    EXPECT_EQ(row(0, 0, 5), "####..");
    EXPECT_EQ(col(0, 0, 3), "##..");
}

TEST_F(ImageFixture, LinesLeaveOutTheirEndPixel) {
    struct {
        int x0, y0, x1, y1, ex, ey; // the end pixel, which must stay white
        int lx, ly;                 // the last pixel drawn
    } cases[] = {
        {2, 2, 10, 2, 10, 2, 9, 2},       // across
        {2, 4, 2, 12, 2, 12, 2, 11},      // down
        {20, 20, 12, 20, 12, 20, 13, 20}, // right to left
        {30, 5, 38, 13, 38, 13, 37, 12},  // diagonal
    };
    use_pen(PEN_SOLID, 1, BLACK);
    for (auto &c : cases) {
        dc_move_to(dc, c.x0, c.y0);
        dc_line_to(dc, c.x1, c.y1);
        EXPECT_EQ(px(c.x0, c.y0), BLACK) << c.x0 << "," << c.y0;
        EXPECT_EQ(px(c.lx, c.ly), BLACK) << c.lx << "," << c.ly;
        EXPECT_EQ(px(c.ex, c.ey), WHITE) << c.ex << "," << c.ey;
    }
    // A line of no length draws nothing; one of length one its first pixel.
    dc_move_to(dc, 50, 40);
    dc_line_to(dc, 50, 40);
    EXPECT_EQ(px(50, 40), WHITE);
    dc_line_to(dc, 51, 40);
    EXPECT_EQ(row(40, 49, 52), ".#..");
}

// Many lines in one call set the pixels the same lines drawn one by one
// set: across, down, slanted both ways, a point's length and none.
TEST_F(ImageFixture, LinesInOneCallMatchTheLinesOneByOne) {
    use_pen(PEN_SOLID, 1, BLACK);
    const plat_point ends[] = {{2, 2},  {10, 2}, {2, 4},   {2, 12},  {20, 20}, {12, 20}, {30, 10},
                               {32, 5}, {40, 5}, {44, 14}, {50, 40}, {51, 40}, {55, 40}, {55, 40}};
    const int n = (int)(sizeof ends / sizeof ends[0]) / 2;
    dc_lines(dc, ends, n);
    std::vector<colorref> batch;
    for (int y = 0; y < 45; y++)
        for (int x = 0; x < 60; x++) batch.push_back(px(x, y));
    use_brush(WHITE);
    dc_select_object(dc, gdi_stock_object(STOCK_NULL_PEN));
    dc_rectangle(dc, 0, 0, 62, 47);
    use_pen(PEN_SOLID, 1, BLACK);
    for (int i = 0; i < n; i++) {
        dc_move_to(dc, ends[2 * i].x, ends[2 * i].y);
        dc_line_to(dc, ends[2 * i + 1].x, ends[2 * i + 1].y);
    }
    int differ = 0, inked = 0;
    for (int y = 0, k = 0; y < 45; y++)
        for (int x = 0; x < 60; x++, k++) {
            differ += px(x, y) != batch[(size_t)k];
            inked += batch[(size_t)k] == BLACK;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 30) << "the lines were drawn";
}

TEST_F(ImageFixture, PolylineLeavesOutItsLastPointOnly) {
    use_pen(PEN_SOLID, 1, BLACK);
    plat_point pts[] = {{5, 5}, {10, 5}, {10, 10}};
    dc_polyline(dc, pts, 3);
    EXPECT_EQ(row(5, 4, 11), ".######.");
    EXPECT_EQ(col(10, 5, 10), "#####.");
}

TEST_F(ImageFixture, XorTwiceRestoresTheImage) {
    use_brush(rgb_color(10, 200, 30));
    dc_rectangle(dc, 5, 5, 30, 30);
    std::string before;
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++) before += std::to_string(px(x, y)) + ",";
    dc_set_rop2(dc, ROP2_XORPEN);
    use_pen(PEN_SOLID, 1, rgb_color(255, 255, 255));
    use_brush(rgb_color(255, 0, 255));
    for (int pass = 0; pass < 2; pass++) {
        dc_move_to(dc, 0, 0);
        dc_line_to(dc, 60, 40);
        dc_rectangle(dc, 20, 20, 50, 40);
        if (pass == 0) {
            EXPECT_NE(px(30, 30), rgb_color(10, 200, 30));
        }
    }
    dc_set_rop2(dc, ROP2_COPYPEN);
    std::string after;
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++) after += std::to_string(px(x, y)) + ",";
    EXPECT_EQ(before, after);
}

TEST_F(ImageFixture, ClipRegionsLimitDrawing) {
    gdi_obj *clip = gdi_create_rect_rgn(10, 10, 20, 20);
    dc_select_clip_rgn(dc, clip);
    gdi_delete_object(clip);
    use_brush(BLACK);
    dc_rectangle(dc, 0, 0, 64, 48);
    EXPECT_EQ(row(15, 8, 21), "..##########..");
    EXPECT_EQ(col(15, 8, 21), "..##########..");
    // Narrowing by a rectangle, then a polygon region (alternate fill).
    dc_intersect_clip_rect(dc, 12, 12, 14, 14);
    use_brush(RED);
    dc_rectangle(dc, 0, 0, 64, 48);
    EXPECT_EQ(px(12, 12), RED);
    EXPECT_EQ(px(14, 14), BLACK);
    dc_select_clip_rgn(dc, nullptr);
    plat_point tri[] = {{30, 0}, {40, 0}, {30, 10}};
    gdi_obj *poly = gdi_create_polygon_rgn(tri, 3, FILL_ALTERNATE);
    dc_select_clip_rgn(dc, poly);
    dc_rectangle(dc, 0, 0, 64, 48);
    EXPECT_EQ(px(31, 1), RED);
    EXPECT_EQ(px(39, 9), WHITE);
    EXPECT_EQ(px(29, 1), WHITE);
    dc_select_clip_rgn(dc, nullptr);
    gdi_delete_object(poly);
}

TEST_F(ImageFixture, DashStylesOfOnePixelPens) {
    struct {
        int style;
        const char *pattern; // first 24 pixels of a line
    } cases[] = {
        {PEN_SOLID, "########################"},      {PEN_DOT, "###...###...###...###..."},
        {PEN_DASH, "##################......"},       {PEN_DASHDOT, "#########......###......"},
        {PEN_DASHDOTDOT, "#########...###...###..."},
    };
    dc_set_bk_mode(dc, BK_TRANSPARENT);
    int y = 2;
    for (auto &c : cases) {
        use_pen(c.style, 1, BLACK);
        dc_move_to(dc, 0, y);
        dc_line_to(dc, 40, y);
        EXPECT_EQ(row(y, 0, 23), c.pattern) << "style " << c.style;
        y += 3;
    }
    // An opaque background fills the gaps with the background colour.
    dc_set_bk_mode(dc, BK_OPAQUE);
    dc_set_bk_color(dc, RED);
    use_pen(PEN_DOT, 1, BLACK);
    dc_move_to(dc, 0, 30);
    dc_line_to(dc, 40, 30);
    EXPECT_EQ(px(0, 30), BLACK);
    EXPECT_EQ(px(4, 30), RED);
    // A wide pen is solid whatever its style.
    use_pen(PEN_DOT, 3, BLACK);
    dc_move_to(dc, 0, 40);
    dc_line_to(dc, 40, 40);
    EXPECT_EQ(row(40, 2, 20), std::string(19, '#'));
}

// Rows that hold ink of a text between x0 and x1.
static std::pair<int, int> ink_rows(ImageFixture *f, int x0, int x1) {
    int top = -1, bottom = -1;
    for (int y = 0; y < 48; y++)
        for (int x = x0; x <= x1; x++)
            if (f->px(x, y) != WHITE) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

TEST_F(ImageFixture, TextSitsOnItsBaseline) {
    log_font_rec lf = {};
    lf.height = 20;
    lf.weight = WEIGHT_NORMAL;
    snprintf(lf.face, sizeof lf.face, "Arial");
    gdi_obj *font = gdi_create_font(&lf);
    dc_select_object(dc, font);
    text_metrics_rec tm;
    ASSERT_TRUE(dc_get_text_metrics(dc, &tm));
    EXPECT_LE(tm.height, 20);
    EXPECT_GE(tm.height, 17);
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    dc_set_bk_mode(dc, BK_TRANSPARENT);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    dc_text_out(dc, 2, 30, "HHH", 3);
    auto ink = ink_rows(this, 0, 30);
    EXPECT_EQ(ink.second, 29); // a capital H stands on the baseline
    EXPECT_GE(ink.first, 30 - tm.ascent);
    // Top alignment puts the cell's top at y.
    dc_set_text_align(dc, TEXT_ALIGN_TOP);
    dc_text_out(dc, 50, 0, "H", 1);
    auto ink2 = ink_rows(this, 50, 63);
    EXPECT_EQ(ink2.second, tm.ascent - 1);
    // An opaque background covers the whole cell in the background colour.
    dc_set_bk_mode(dc, BK_OPAQUE);
    dc_set_bk_color(dc, RED);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    dc_text_out(dc, 40, 40, "i", 1);
    EXPECT_EQ(px(40, 40 - tm.ascent), RED);
    EXPECT_EQ(px(40, 40 + tm.descent - 1), RED);
    EXPECT_EQ(px(40, 40 + tm.descent), WHITE);
    int w = 0, h = 0;
    EXPECT_TRUE(dc_text_extent(dc, "HHH", 3, &w, &h));
    EXPECT_EQ(h, tm.height);
    EXPECT_GT(w, 0);
    dc_select_object(dc, gdi_stock_object(STOCK_SYSTEM_FONT));
    gdi_delete_object(font);
}

TEST_F(ImageFixture, EllipseAndArcStayInsideTheirBox) {
    use_pen(PEN_SOLID, 1, BLACK);
    use_brush(RED);
    dc_ellipse(dc, 10, 10, 21, 21);
    EXPECT_EQ(px(15, 15), RED);
    EXPECT_EQ(px(10, 15), BLACK);
    EXPECT_EQ(px(20, 15), BLACK);
    EXPECT_EQ(px(21, 15), WHITE);
    // The upper half: counter-clockwise from the right-hand point to the left.
    dc_arc(dc, 30, 10, 41, 21, 41, 15, 30, 15);
    EXPECT_EQ(px(35, 10), BLACK);
    EXPECT_EQ(px(35, 20), WHITE);
}

TEST_F(ImageFixture, MergeCopyTintsTheBitmapWithTheBrush) {
    colorref pixels[4] = {WHITE, BLACK, rgb_color(255, 0, 255), WHITE};
    bitmap_rec *bm = bitmap_create(2, 2, pixels, 0);
    use_brush(rgb_color(0, 255, 255));
    ASSERT_TRUE(dc_bit_blt(dc, 5, 5, 2, 2, bm, 0, 0, ROP_MERGECOPY));
    EXPECT_EQ(px(5, 5), rgb_color(0, 255, 255));
    EXPECT_EQ(px(6, 5), BLACK);
    EXPECT_EQ(px(5, 6), rgb_color(0, 0, 255));
    bitmap_delete(bm);
    // A two-colour bitmap takes the text and background colours.
    bitmap_rec *mono = bitmap_create(2, 1, pixels, 1);
    dc_set_text_color(dc, RED);
    dc_set_bk_color(dc, rgb_color(0, 0, 200));
    ASSERT_TRUE(dc_bit_blt(dc, 10, 10, 2, 1, mono, 0, 0, ROP_SRCCOPY));
    EXPECT_EQ(px(10, 10), rgb_color(0, 0, 200));
    EXPECT_EQ(px(11, 10), RED);
    bitmap_delete(mono);
    EXPECT_EQ(bitmap_load_named("NOSUCHBITMAP"), nullptr);
    // The text form of a two-colour bitmap: 1 is black, 0 white.
    const char pbm[] = "P1\n3 2\n1 0 1\n0 1 0\n";
    bitmap_rec *t = bitmap_from_pnm(pbm, (int)sizeof pbm - 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(bitmap_width(t), 3);
    EXPECT_EQ(bitmap_height(t), 2);
    dc_set_text_color(dc, BLACK);
    dc_set_bk_color(dc, WHITE);
    ASSERT_TRUE(dc_bit_blt(dc, 20, 20, 3, 2, t, 0, 0, ROP_SRCCOPY));
    EXPECT_EQ(row(20, 20, 22), "#.#");
    EXPECT_EQ(row(21, 20, 22), ".#.");
    bitmap_delete(t);
    EXPECT_EQ(bitmap_from_pnm("nonsense", 8), nullptr);
}

TEST(Picture, PlaysBackScaledIntoARectangle) {
    dc_rec *rec = dc_create_picture();
    ASSERT_NE(rec, nullptr);
    gdi_obj *b = gdi_create_solid_brush(RED);
    dc_fill_rect(rec, 0, 0, 100, 100, b);
    picture_rec *pic = dc_close_picture(rec);
    ASSERT_NE(pic, nullptr);
    dc_rec *img = dc_create_image(40, 40);
    EXPECT_TRUE(picture_play(img, pic, 0, 0, 200, 200, 0, 0, 40, 40));
    EXPECT_EQ(dc_get_pixel(img, 5, 5), RED); // the picture's 100 x 100 is 20 x 20 here
    EXPECT_EQ(dc_get_pixel(img, 25, 25), WHITE);
    EXPECT_FALSE(picture_play(img, pic, 0, 0, 0, 0, 0, 0, 40, 40));
    dc_delete(img);
    picture_delete(pic);
    gdi_delete_object(b);
}

// A rectangle outlined on a picture keeps the fill it was drawn with when
// the picture plays: its outline is laid over the picture at the end, and
// must not be filled there with the brush that happens to be selected last
// (a white cell drawn after a grey one whitened the grey one, text and all).
TEST(Picture, ARectangleKeepsItsFillWhateverBrushIsSelectedLast) {
    const colorref GREY = 0xF0F0F0, BLUE = 0xFF0000;
    dc_rec *rec = dc_create_picture();
    ASSERT_NE(rec, nullptr);
    gdi_obj *pen = gdi_create_pen(PEN_SOLID, 1, GREY), *grey = gdi_create_solid_brush(GREY),
            *white = gdi_create_solid_brush(WHITE), *blue = gdi_create_solid_brush(BLUE);
    dc_select_object(rec, pen);
    dc_select_object(rec, grey);
    dc_rectangle(rec, 0, 0, 100, 100);
    dc_fill_rect(rec, 40, 40, 60, 60, blue); // a mark inside, as a cell's text would be
    dc_select_object(rec, white);
    dc_rectangle(rec, 150, 150, 160, 160);
    picture_rec *pic = dc_close_picture(rec);
    ASSERT_NE(pic, nullptr);
    dc_rec *img = dc_create_image(200, 200);
    ASSERT_TRUE(picture_play(img, pic, 0, 0, 200, 200, 0, 0, 200, 200));
    EXPECT_EQ(dc_get_pixel(img, 20, 20), GREY) << "the grey inside";
    EXPECT_EQ(dc_get_pixel(img, 50, 50), BLUE) << "the mark inside";
    dc_delete(img);
    picture_delete(pic);
    for (gdi_obj *o : {pen, grey, white, blue}) gdi_delete_object(o);
}

TEST(Record, LogsEveryCallAndDrawsNothing) {
    dc_rec *dc = dc_create_record(100, 100);
    gdi_obj *pen = gdi_create_pen(PEN_DOT, 1, 0x0000FF);
    dc_select_object(dc, pen);
    dc_move_to(dc, 1, 2);
    dc_line_to(dc, 3, 4);
    dc_rectangle(dc, 0, 0, 5, 6);
    dc_text_out(dc, 7, 8, "Hi", 2);
    const char *want[] = {"select_pen 2 1 0000ff", "move_to 1 2", "line_to 3 4", "rectangle 0 0 5 6",
                          "text_out 7 8 \"Hi\""};
    ASSERT_EQ(dc_record_count(dc), 5);
    for (int i = 0; i < 5; i++) EXPECT_STREQ(dc_record_line(dc, i), want[i]);
    EXPECT_EQ(dc_record_line(dc, 5), nullptr);
    // Deleted while selected: the pen stays in use until it is let go.
    EXPECT_EQ(gdi_delete_object(pen), 1);
    dc_line_to(dc, 9, 9);
    EXPECT_EQ(dc_select_object(dc, gdi_stock_object(STOCK_BLACK_PEN)), nullptr);
    EXPECT_EQ(gdi_delete_object(gdi_stock_object(STOCK_BLACK_PEN)), 0);
    dc_delete(dc);
}

static int count_face(const char *, void *data) {
    ++*(int *)data;
    return 1;
}

TEST(Fonts, HeightsFaceListAndSymbolLetters) {
    int n = 0;
    EXPECT_GT(font_enum_faces(count_face, &n), 0);
    EXPECT_GT(n, 0);
    dc_rec *dc = dc_create_image(10, 10);
    // A positive height is a cell height the font does not pass.
    for (int h : {8, 12, 15, 22, 40}) {
        log_font_rec lf = {};
        lf.height = h;
        snprintf(lf.face, sizeof lf.face, "Arial");
        gdi_obj *f = gdi_create_font(&lf);
        gdi_obj *old = dc_select_object(dc, f);
        text_metrics_rec tm;
        dc_get_text_metrics(dc, &tm);
        EXPECT_LE(tm.height, h);
        EXPECT_GE(tm.height, h - 2) << h;
        dc_select_object(dc, old);
        gdi_delete_object(f);
    }
    // The Symbol face's 'a' is an alpha whether or not the system has it.
    log_font_rec lf = {};
    lf.height = 20;
    lf.charset = CHARSET_SYMBOL;
    snprintf(lf.face, sizeof lf.face, "Symbol");
    gdi_obj *sym = gdi_create_font(&lf);
    gdi_obj *old = dc_select_object(dc, sym);
    int w = 0;
    EXPECT_TRUE(dc_text_extent(dc, "a", 1, &w, nullptr));
    EXPECT_GT(w, 0);
    dc_select_object(dc, old);
    gdi_delete_object(sym);
    dc_delete(dc);
}

TEST(SysColors, AreRealColours) {
    // The window colour and the window text colour differ on any desktop.
    EXPECT_NE(sys_color(SYS_COLOR_WINDOW), sys_color(SYS_COLOR_WINDOWTEXT));
    EXPECT_EQ(sys_color(999), 0u);
}

} // namespace

#include "platform/messages.h"
#include "platform/window.h"

namespace {

TEST(WindowContext, DrawsIntoTheBackingImage) {
    register_class("DcTestWindow", default_window_proc, 0, nullptr);
    win_rec *w = create_window(0, "DcTestWindow", "dc", STYLE_POPUP, 0, 0, 40, 30, nullptr, 0, nullptr);
    ASSERT_NE(w, nullptr);
    dc_rec *dc = dc_get_window(w);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc_kind(dc), DC_WINDOW);
    EXPECT_GT(dc_device_caps(dc, CAPS_HORZRES), 0);
    gdi_obj *b = gdi_create_solid_brush(RED);
    dc_fill_rect(dc, 5, 5, 10, 10, b);
    EXPECT_EQ(dc_get_pixel(dc, 5, 5), RED);
    dc_release_window(dc);
    // The drawing stays in the window's image: a new context reads it back.
    dc = dc_get_window(w);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc_get_pixel(dc, 9, 9), RED);
    EXPECT_NE(dc_get_pixel(dc, 10, 10), RED);
    dc_release_window(dc);
    gdi_delete_object(b);
    destroy_window(w);
    unregister_class("DcTestWindow");
    EXPECT_EQ(dc_get_window(nullptr), nullptr);
}

} // namespace
