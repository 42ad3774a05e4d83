// The font cache, the formatted-text engine and the word wrap, measured on
// an image target and watched on a recording target.
#include <gtest/gtest.h>

#include "platform/dc.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/markup.h"
#include "views/text_layout.h"

#include <set>
#include <string>

namespace {

struct TextFixture : ::testing::Test {
    dc_rec *dc = nullptr;
    void use(dc_rec *target) {
        dc = target;
        client_rect = {0, 0, 399, 299};
        view_rect = client_rect;
        draw_begin(dc);
        set_clip_r(&client_rect);
        set_text_colors(15, -2);
    }
    void SetUp() override {
        // Only the fonts this test selects: an earlier test's page left its own.
        free_font_cache(1);
        use(dc_create_image(400, 300));
    }
    void TearDown() override {
        markup_on = 0;
        export_mode = 0;
        text_scale = 0;
        text_escapement = 0;
        text_style_set(0);
        free_font_cache(1);
        while (draw_depth > 0) draw_end();
        dc_delete(dc);
    }
    void switch_to_record() {
        free_font_cache(1);
        while (draw_depth > 0) draw_end();
        dc_delete(dc);
        use(dc_create_record(400, 300));
    }
    int count_entries() {
        int n = 0;
        for (font_cache_rec *e = font_cache; e; e = e->next) n++;
        return n;
    }
};

TEST_F(TextFixture, FontCacheSharesFontsOfOneCellHeight) {
    font_select(0, 0);
    EXPECT_EQ(font_size, 4);
    for (int h = 4; h <= 40; h++) font_select(h, 0);
    std::set<int> cells;
    for (font_cache_rec *e = font_cache; e; e = e->next) {
        EXPECT_TRUE(cells.insert(e->cell_h).second) << "two fonts of cell height " << e->cell_h;
        EXPECT_LE(e->min_h, e->max_h);
    }
    // Selecting a height again makes no new font.
    int n = count_entries();
    for (int h = 4; h <= 40; h++) font_select(h, 0);
    EXPECT_EQ(count_entries(), n);
    // Styles make fonts of their own; the default style is what text_style_set wrote.
    text_style_set(1);
    font_select(20, 0);
    EXPECT_EQ(count_entries(), n + 1);
    EXPECT_EQ(font_cache->weight, 700);
    text_style_set(0);
}

TEST_F(TextFixture, FreeFontCacheKeepsTheSystemSlot) {
    font_select(14, 0);
    font_select(14, 1);
    font_select(14, 2);
    free_font_cache(0);
    ASSERT_EQ(count_entries(), 1);
    EXPECT_EQ(font_cache->slot, 1);
    free_font_cache(1);
    EXPECT_EQ(count_entries(), 0);
}

TEST_F(TextFixture, ScriptsShareTheirStart) {
    markup_on = 1;
    font_select(20, 0);
    rect_rec box;
    int plain = measure_formatted_text("x^2", 10, 100, 0, &box);
    int both = measure_formatted_text("x^2_3", 10, 100, 0, &box);
    EXPECT_EQ(plain, both); // 2 and 3 start at the same x and have one width
    // A superscript raises the box's top above the plain text's.
    rect_rec flat;
    measure_formatted_text("x2", 10, 100, 0, &flat);
    measure_formatted_text("x^{2}", 10, 100, 0, &box);
    EXPECT_GT(box.bottom, flat.bottom); // mirrored about the baseline: higher ink, larger bottom
}

TEST_F(TextFixture, ScriptsNestSevenDeep) {
    markup_on = 1;
    font_select(30, 0);
    rect_rec box;
    int seven = measure_formatted_text("1^{2^{3^{4^{5^{6^{7^{8}}}}}}}", 0, 100, 0, &box);
    int eight = measure_formatted_text("1^{2^{3^{4^{5^{6^{7^{8^{9}}}}}}}}", 0, 100, 0, &box);
    EXPECT_EQ(seven, eight);
    EXPECT_GT(seven, measure_formatted_text("1^{2^{3^{4^{5^{6^{7}}}}}}", 0, 100, 0, &box));
}

TEST_F(TextFixture, AlignmentFactorMovesTheLine) {
    font_select(20, 0);
    measure_formatted_text("Ward", 200, 100, 0, nullptr);
    rect_rec left = text_box;
    measure_formatted_text("Ward", 200, 100, -0.5f, nullptr);
    rect_rec centred = text_box;
    measure_formatted_text("Ward", 200, 100, -1, nullptr);
    rect_rec right = text_box;
    EXPECT_EQ(left.left, 200);
    EXPECT_NEAR(centred.left + centred.right, 400, 2);
    EXPECT_NEAR(right.right, 200, 1);
    rect_rec point;
    EXPECT_EQ(measure_formatted_text(nullptr, 7, 8, 0, &point), 0);
    EXPECT_EQ(point.left, 7);
    EXPECT_EQ(point.bottom, 8);
}

TEST_F(TextFixture, LinesStackAndStylesSwitch) {
    markup_on = 1;
    font_select(20, 0);
    measure_formatted_text("One", 10, 50, 0, nullptr);
    int one_h = text_box.bottom - text_box.top;
    measure_formatted_text("One\rTwo", 10, 50, 0, nullptr);
    EXPECT_GE(text_box.bottom - text_box.top, 2 * one_h - 1);
    int plain = measure_formatted_text("Bold", 10, 50, 0, nullptr);
    int bold = measure_formatted_text("\\Bo/Bold", 10, 50, 0, nullptr);
    EXPECT_GT(bold, plain);
    // The caller's style and font come back after the text.
    EXPECT_EQ(text_style[1], 0);
    EXPECT_EQ(font_size, 20);
}

TEST_F(TextFixture, DrawTextAtDrawsCentredOnThePoint) {
    font_select(20, 0);
    set_text_scale(-0.5f);
    int w = draw_text_at("MMMM", 200, 100);
    EXPECT_GT(w, 20);
    int first = -1, last = -1;
    for (int x = 0; x < 400; x++)
        for (int y = 80; y < 100; y++)
            if (dc_get_pixel(dc, x, y) != 0xFFFFFF) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    EXPECT_NEAR(first + last, 400, 4);
}

TEST_F(TextFixture, GroupText) {
    char out[256];
    EXPECT_EQ(group_text("ab}c", out), 2);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(group_text("ab", nullptr), 2); // unclosed: to the end
    EXPECT_EQ(group_text("a{b}c}", nullptr), 5);
}

TEST_F(TextFixture, WrapInExportModeJoinsLinesBySpaces) {
    font_select(14, 0);
    export_mode = 1;
    export_reset();
    char text[] = "alpha beta gamma delta epsilon";
    rect_rec box = {0, 0, 70, 200};
    int n = wrap_text_in_box(text, &box, 3);
    EXPECT_GT(n, 1);
    EXPECT_STREQ(export_text(), "\t\t\talpha beta gamma delta epsilon");
    export_reset();
}

TEST_F(TextFixture, WrapKeepsWordsWholeAndCentresTheBlock) {
    font_select(14, 0);
    export_mode = 1;
    // Everything fits: one line.
    export_reset();
    char fits[] = "Call";
    rect_rec wide = {0, 0, 300, 100};
    EXPECT_EQ(wrap_text_in_box(fits, &wide, 0), 1);
    // A word wider than the box stays whole on its own line.
    export_reset();
    char longw[] = "a Extraordinarily b";
    rect_rec narrow = {0, 0, 60, 300};
    EXPECT_EQ(wrap_text_in_box(longw, &narrow, 0), 3);
    EXPECT_STREQ(export_text(), "a Extraordinarily b");
    // A hyphen stays with the first part.
    export_reset();
    char hy[] = "night-float";
    rect_rec small = {0, 0, 50, 300};
    EXPECT_EQ(wrap_text_in_box(hy, &small, 0), 2);
    EXPECT_STREQ(export_text(), "night- float");
    export_reset();
}

TEST_F(TextFixture, WrapShrinksTheFontToFit) {
    switch_to_record();
    font_select(30, 0);
    char text[] = "Extraordinarily";
    rect_rec box = {0, 0, 60, 100};
    dc_record_clear(dc);
    wrap_text_in_box(text, &box, 0);
    // Fonts of falling heights were selected, none below 7, and the text drawn once.
    int texts = 0, smallest = 1000;
    for (int i = 0; i < dc_record_count(dc); i++) {
        std::string l = dc_record_line(dc, i);
        if (l.rfind("text_out", 0) == 0) texts++;
        int h = 0;
        if (sscanf(l.c_str(), "select_font %d", &h) == 1 && h < smallest) smallest = h;
    }
    EXPECT_EQ(texts, 1); // the word stays whole on its line
    EXPECT_GE(smallest, 7);
    EXPECT_LT(smallest, 30);
    EXPECT_EQ(font_size, 30); // the starting size again afterwards
}

TEST_F(TextFixture, TallNarrowBoxTurnsTheTextUpright) {
    switch_to_record();
    font_select(14, 0);
    char text[] = "Night float";
    rect_rec box = {100, 0, 120, 200};
    dc_record_clear(dc);
    wrap_text_in_box(text, &box, 0);
    bool turned = false, drawn = false;
    for (int i = 0; i < dc_record_count(dc); i++) {
        std::string l = dc_record_line(dc, i);
        int h, w, esc;
        if (sscanf(l.c_str(), "select_font %d %d %*d %*d %d", &h, &w, &esc) == 3 && esc == -2700)
            turned = true;
        if (l.rfind("text_out", 0) == 0) drawn = true;
    }
    EXPECT_TRUE(turned);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(text_escapement, 0);
}

TEST(FloatRects, RoundTripAndAspect) {
    client_rect = {0, 0, 499, 399};
    rect_rec r = {10, 20, 110, 220}, back;
    frect_rec f;
    rect_to_frect(&r, &f);
    EXPECT_FLOAT_EQ(f.top, 379);
    EXPECT_FLOAT_EQ(f.bottom, 179);
    frect_to_rect(&f, &back);
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.bottom, 220);
}

} // namespace

namespace {

// The editor's view of a drawn text: where each character went, its style,
// the line rectangles, and lines skipped when nothing in them changed.
TEST_F(TextFixture, EditorDrawingRecordsCharactersAndLines) {
    markup_on = 1;
    font_select(20, 0);
    rect_rec rects[32];
    int baselines[32];
    uint8_t bits[32];
    markup_edit = {};
    markup_edit.char_rects = rects;
    markup_edit.baselines = baselines;
    markup_edit.style_bits = bits;
    markup_edit.box = {0, 0, 300, 200};
    markup_edit.back_code = 0;
    const char *text = "ab\\Bo/c\rde";
    editor_drawing = 1;
    draw_formatted_text(text, 10, 40, 0);
    EXPECT_EQ(rects[0].left, 10);
    EXPECT_EQ(rects[1].left, rects[0].right);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[6], 2); // "c" is bold
    EXPECT_EQ(baselines[0], 40);
    EXPECT_GT(baselines[8], 40); // the second line lies lower
    EXPECT_EQ(markup_edit.line_rects[1].top, markup_edit.line_rects[0].bottom);
    EXPECT_EQ(markup_edit.line_rects[2].top, -32000);
    EXPECT_EQ(markup_edit.redraw_from, 32000);
    editor_drawing = 0;
    markup_edit = {};
}

} // namespace

namespace {

TEST_F(TextFixture, EditorRedrawsOnlyTheCaretsLine) {
    switch_to_record();
    markup_on = 1;
    font_select(20, 0);
    markup_edit = {};
    markup_edit.box = {0, 0, 300, 200};
    editor_drawing = 1;
    draw_formatted_text("one\rtwo", 10, 40, 0); // first drawing: every line
    markup_edit.caret = 1;                      // in the first line, nothing selected
    dc_record_clear(dc);
    draw_formatted_text("one\rtwo", 10, 40, 0);
    std::string drawn;
    for (int i = 0; i < dc_record_count(dc); i++) {
        char c;
        if (sscanf(dc_record_line(dc, i), "text_out %*d %*d \"%c", &c) == 1) drawn += c;
    }
    EXPECT_EQ(drawn, "one");
    editor_drawing = 0;
    markup_edit = {};
}

} // namespace
