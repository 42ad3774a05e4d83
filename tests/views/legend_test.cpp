// The page legend on a recording target: the cross-cover section's heading
// only when a service is marked, footnotes with and without their row's
// name, a footnote of several lines keeping its column, the notes' limit,
// and the heart and bent-arrow glyphs with the line figures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "record_target.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/glyphs.h"
#include "views/legend.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/text_layout.h"
#include "views/view_layout.h"

namespace {

// Legend tests draw onto a recording target and judge the result from the recorded calls, not from
// pixels. SetUp lays out a small block page first, because the legend is placed under that layout;
// a test then sets marks, footnotes or notes, calls draw(), and reads the strings and their points
// back through texts() and find(). Settings, header flags and the note list are globals shared by
// all tests here, so TearDown puts them back. The glyph tests further down use a smaller target of
// their own and depend on the sizes being recomputed whenever the target kind changes.
struct Legend : ::testing::Test {
    fx::block_set b;
    dc_rec *dc = nullptr;
    settings_rec saved;
    void SetUp() override {
        saved = settings;
        b = fx::small_block(2025);
        fx::show(b.page1);
        dc = begin_record_target(1400, 900);
        // The edges are inclusive, so a target of 1400 by 900 ends at 1399 and 899.
        page_area = {0, 0, 1399, 899};
        uint8_t on = repaint_on;
        // The value 245 is held for the layout pass alone; the previous one is back before a test
        // draws anything it checks.
        repaint_on = 245;
        layout_paint_page(); // the layout the legend stands under
        repaint_on = on;
        settings.xcov_markers = 1;
        sch_hdr.print_footnotes = 1;
    }
    void TearDown() override {
        printing = 0;
        // Notes pile up from call to call, so those left by one test would show in the next one's
        // legend.
        legend_clear_notes();
        end_record_target(dc);
        free_font_cache(1);
        settings = saved;
        sch_hdr.print_footnotes = 0;
        sch_hdr.pnfn = 0;
        clear_schedule();
    }
    // The texts drawn, with their points.
    struct text_at {
        int x, y;
        std::string text;
    };
    std::vector<text_at> texts() {
        std::vector<text_at> out;
        for (auto &l : record_lines(dc, "text_out")) {
            text_at t;
            char buf[400] = "";
            // Two conversions are enough: an empty string between the quotes fails the third, and
            // buf then keeps its initial "". The width 399 leaves room for the terminator.
            if (sscanf(l.c_str(), "text_out %d %d \"%399[^\"]\"", &t.x, &t.y, buf) >= 2) {
                t.text = buf;
                out.push_back(t);
            }
        }
        return out;
    }
    // Matches the whole text and returns the first hit. The pointer leads into v, so a caller that
    // reads x or y must keep the vector in a variable; a temporary will do only for a null check.
    const text_at *find(const std::vector<text_at> &v, const char *text) {
        for (auto &t : v)
            if (t.text == text) return &t;
        return nullptr;
    }
    // Clearing first means texts() sees this pass alone, which the checks for absent text rely on
    // when a test draws twice.
    void draw() {
        dc_record_clear(dc);
        draw_legend(1);
        flush_lines();
    }
};

TEST_F(Legend, CrossCoverHeadingOnlyWithAMarkedService) {
    draw();
    EXPECT_EQ(find(texts(), "Cross cover..."), nullptr) << "no service is marked";
    // In legend, bit 1 lists the service under cross cover and bit 2 lists its footnote.
    b.icu->legend = 1;
    b.icu->glyph = 3;
    draw();
    std::vector<text_at> t = texts();
    EXPECT_NE(find(t, "Cross cover..."), nullptr);
    EXPECT_NE(find(t, "ICU"), nullptr) << "the marked service's name";
    EXPECT_EQ(find(t, "Wards"), nullptr) << "an unmarked one is not listed";
}

// ICU gets no mark by hand here: placing it in a cell and running the whole page repaint must
// bring up the heading, which draw() alone would not test. Wards starts with bit 2 only, and the
// final check masks that bit so that others may change.
TEST_F(Legend, ThePagesRepaintListsTheRotationsShownAndKeepsTheFootnoteBit) {
    fx::put_block(b.ann, 1, b.icu->id);
    b.wards->legend = 2;
    str_set("Pager 4411", &b.wards->fnot);
    dc_record_clear(dc);
    set_clip_r(&client_rect);
    repaint_page();
    std::vector<text_at> t = texts();
    EXPECT_NE(find(t, "Cross cover..."), nullptr) << "ICU is shown in a cell";
    EXPECT_NE(find(t, "Pager 4411"), nullptr) << "the repaint keeps the footnote's bit";
    EXPECT_EQ(b.wards->legend & 2, 2);
}

TEST_F(Legend, FootnotesWithAndWithoutTheRowsName) {
    b.icu->legend = 2;
    b.wards->legend = 2;
    str_set("Pager 4411", &b.icu->fnot);
    // The leading dashes suppress the row's name and are dropped with the spaces after them,
    // leaving "555-0134".
    str_set("---  555-0134", &b.wards->fnot);
    draw();
    std::vector<text_at> t = texts();
    ASSERT_NE(find(t, "ICU"), nullptr);
    ASSERT_NE(find(t, "Pager 4411"), nullptr);
    EXPECT_GT(find(t, "Pager 4411")->x, find(t, "ICU")->x) << "the footnote follows the name";
    EXPECT_NE(find(t, "555-0134"), nullptr) << "the number alone";
    EXPECT_EQ(find(t, "Wards"), nullptr) << "without the row's name";
}

TEST_F(Legend, AFootnoteOfThreeLinesKeepsItsColumn) {
    const char *names[] = {"A1", "A2", "A3", "A4", "A5"};
    for (int i = 0; i < 5; i++) {
        service_rec *s = fx::service(names[i]);
        s->legend = 2;
        // The first break is a real carriage return, the second a backslash followed by the letter
        // r; both must split the footnote, giving three lines.
        str_set(i == 0 ? "one\rtwo\\rthree" : "x", &s->fnot);
    }
    draw();
    std::vector<text_at> t = texts();
    const text_at *one = find(t, "one"), *two = find(t, "two"), *three = find(t, "three");
    ASSERT_TRUE(one && two && three);
    EXPECT_EQ(one->x, two->x);
    EXPECT_EQ(two->x, three->x) << "the further lines stay in the column";
    EXPECT_GT(two->y, one->y);
    EXPECT_GT(three->y, two->y);
    EXPECT_EQ(find(t, "A1") ? 1 : 0, 1);
    // Counts the names A2 to A5 that stand at another x than A1, so at least one must have gone
    // into a different column.
    int names_beside = 0;
    for (auto &k : t)
        if (k.text.size() == 2 && k.text[0] == 'A' && k.text != "A1" && k.x != find(t, "A1")->x)
            names_beside++;
    EXPECT_GT(names_beside, 0) << "the other columns go on beside it";
}

TEST_F(Legend, AtMostOneHundredFortyNotesAreListed) {
    sch_hdr.pnfn = 1;
    // Notes are numbered from 0, so with room for 140 the last one kept is "note 139" and the ten
    // added after it are dropped.
    for (int i = 0; i < 150; i++) legend_add_note(("note " + std::to_string(i)).c_str(), 10);
    EXPECT_EQ(legend_note_count(), LEGEND_NOTES);
    draw();
    std::vector<text_at> t = texts();
    EXPECT_NE(find(t, "note 139"), nullptr);
    EXPECT_EQ(find(t, "note 140"), nullptr);
    // The list is still full here; without clearing it, the next note would be refused.
    legend_clear_notes();
    legend_add_note("first\rsecond\r\r", 10);
    draw();
    EXPECT_NE(find(texts(), "first / second"), nullptr) << "inner breaks as \" / \", trailing ones dropped";
}

TEST(LegendLines, FootnoteLinesEndAtBreaksAndEscapes) {
    struct {
        const char *text;
        int n, escapes;
        const char *line;
    } cases[] = {
        {"a\rb", 0, 1, "a"},      {"a\rb", 1, 1, "b"}, {"a\rb", 2, 1, ""},    {"a\\rb", 1, 1, "b"},
        {"a\\rb", 0, 0, "a\\rb"}, {"", 0, 1, ""},      {"x\r\ny", 1, 1, "y"},
    };
    for (auto &k : cases) {
        char buf[40];
        footnote_line(k.text, buf, sizeof buf, k.n, k.escapes);
        EXPECT_STREQ(buf, k.line) << k.text << " " << k.n;
    }
}

struct LegendGlyphs : ::testing::Test {
    dc_rec *dc = nullptr;
    void SetUp() override {
        fx::block_schedule();
        dc = begin_record_target(200, 100);
    }
    void TearDown() override {
        printing = 0;
        // Must follow the reset of printing, which the sizes depend on; otherwise paper sizes
        // would carry over into the next test.
        compute_scaled_sizes();
        end_record_target(dc);
        clear_schedule();
    }
};

TEST_F(LegendGlyphs, TheHeartsBandIsTheBackgroundOnScreenAndWhiteOnPaper) {
    for (int paper = 0; paper < 2; paper++) {
        printing = (uint8_t)paper;
        compute_scaled_sizes();
        // Without this, the brush recorded in the screen round could satisfy the search in the
        // paper round.
        dc_record_clear(dc);
        draw_marker_glyph(50, 50, 51, 12, 0);
        flush_lines();
        std::vector<std::string> l = record_lines(dc, "");
        EXPECT_GE(record_count(dc, "ellipse"), 2) << "two lobes";
        EXPECT_GE(record_count(dc, "fill_rgn"), 1) << "the point";
        char band[32];
        // Masked to 24 bits and padded to six hex digits, to compare equal with the whole recorded
        // line.
        snprintf(band, sizeof band, "select_brush %06x", code_color(paper ? 0 : 16) & 0xFFFFFF);
        bool found = false;
        for (auto &s : l) found |= s == band;
        EXPECT_TRUE(found) << (paper ? "paper: colour 0" : "screen: colour 16");
    }
}

TEST_F(LegendGlyphs, BentArrowAndLineFigures) {
    draw_marker_glyph(50, 50, 52, 12, 0);
    flush_lines();
    EXPECT_GE(record_count(dc, "fill_rgn"), 1) << "the arrow's head";
    char blue[32];
    snprintf(blue, sizeof blue, "select_brush %06x", code_color(1) & 0xFFFFFF);
    bool head = false;
    for (auto &s : record_lines(dc, "select_brush")) head |= s == blue;
    EXPECT_TRUE(head) << "the head is always blue";
    struct {
        // Each separate stroke begins with one move_to, so the count gives the strokes: two for
        // -1, one for -2 to -7, and none for 0 or the unknown kind -9.
        int kind, lines;
    } figures[] = {{-1, 2}, {-2, 1}, {-3, 1}, {-4, 1}, {-5, 1}, {-6, 1}, {-7, 1}, {-9, 0}, {0, 0}};
    for (auto &f : figures) {
        dc_record_clear(dc);
        draw_line_figure(50, 50, f.kind, 15);
        flush_lines();
        EXPECT_EQ(record_count(dc, "move_to"), f.lines) << f.kind;
    }
    // -6 and -7 use the cross size, -4 and -5 the half size.
    dc_record_clear(dc);
    draw_line_figure(50, 50, -6, 15);
    flush_lines();
    char from[32];
    // The stroke starts up and left of the centre by glyph_cross, whatever size is passed in.
    snprintf(from, sizeof from, "move_to %d %d", 50 - glyph_cross, 50 - glyph_cross);
    EXPECT_EQ(record_lines(dc, "move_to")[0], from);
}

TEST_F(LegendGlyphs, MetricsFollowTheTarget) {
    printing = 0;
    compute_scaled_sizes();
    int screen = glyph_r;
    printing = 1;
    float s = draw_scale;
    draw_scale = 5;
    compute_scaled_sizes();
    EXPECT_GT(glyph_r, screen) << "scaled on paper";
    EXPECT_EQ(glyph_step, 2 * glyph_r + 3);
    // Restored before TearDown, which recomputes the sizes but does not reset the scale itself.
    draw_scale = s;
}

} // namespace
