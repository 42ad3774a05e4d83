// The cross-cover markers of block cells on a recording target: the glyphs
// of a rotation and of a group in their colour slots, where they sit in
// the cell, the tick of full markers, the hover texts, and the second half
// of a split "From" block.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/cross_cover.h"
#include "model/objects.h"
#include "model/view_flags.h"
#include "platform/dc.h"
#include "record_target.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/glyphs.h"
#include "views/xcover_marks.h"

namespace {

// Slots whose glyphs are one plain shape each: 1 a circle outline (an arc),
// 5 a filled circle (an ellipse), 6 a filled square (a rectangle).
enum { SLOT_RING = 1, SLOT_DISC = 5, SLOT_SQUARE = 6 };

const rect_rec CELL = {20, 10, 119, 33};

struct XcoverMarks : ::testing::Test {
    fx::block_set b;
    service_rec *er = nullptr;
    dc_rec *dc = nullptr;
    void SetUp() override {
        b = fx::small_block();
        er = fx::service("ER");
        er->xcov = XC_TO;
        b.icu->xcov = XC_FROM;
        b.wards->xcov = XC_FROM;
        b.icu->xccu = SLOT_DISC;
        b.wards->xccu = SLOT_SQUARE;
        b.page1->cols = 13;
        fx::show(b.page1);
        b.bo->block_svc[2] = (int16_t)er->id; // Bo on ER covers ICU in block 2
        b.bo->xc_block_svc[2] = (int16_t)b.icu->id;
        b.ann->block_svc[2] = (int16_t)b.icu->id;
        settings.xcov_markers = 1;
        xc_stray_member = 0;
        dc = begin_record_target(200, 60);
    }
    void TearDown() override {
        settings.xcov_markers = 0;
        end_record_target(dc);
        clear_schedule();
    }
    std::vector<std::string> log() { return record_lines(dc, ""); }
    int count(const char *prefix) { return record_count(dc, prefix); }
    // Whether a brush (or pen) of the colour code was selected.
    bool selected(const char *what, int code) {
        char want[40];
        snprintf(want, sizeof want, "%s %06x", what, (unsigned)(code_color(code) & 0xFFFFFF));
        for (const std::string &l : log())
            if (l.rfind(what, 0) == 0 && l.find(want + strlen(what)) != std::string::npos) return true;
        return false;
    }
    // The left and right edges of the first recorded shape of a kind.
    std::pair<int, int> edges(const char *prefix) {
        for (const std::string &l : log()) {
            int a, t, r, bt;
            if (l.rfind(prefix, 0) == 0 &&
                sscanf(l.c_str() + strlen(prefix), " %d %d %d %d", &a, &t, &r, &bt) == 4)
                return {a, r};
        }
        return {-1, -1};
    }
    std::vector<std::string> hovers() { return hotspot_texts(); }
    int group_of(std::initializer_list<const service_rec *> rots) {
        std::vector<int16_t> ids;
        for (const service_rec *s : rots) ids.push_back((int16_t)s->id);
        return find_or_make_group(ids.data(), (int)ids.size());
    }
};

TEST_F(XcoverMarks, ARotationGivesOneGlyphInItsSlotColour) {
    char name[NAME_SIZE] = "";
    int end = draw_group_dots(b.icu->id, 10, 20, name, sizeof name, 0);
    EXPECT_EQ(end, 10 + glyph_step);
    EXPECT_STREQ(name, "ICU");
    EXPECT_EQ(count("ellipse"), 1);
    EXPECT_TRUE(selected("select_brush", glyph_colors[SLOT_DISC - 1]));
    EXPECT_EQ(b.icu->legend & 1, 1); // shown: the legend lists it
    // A step of -1 ends the row at x.
    dc_record_clear(dc);
    EXPECT_EQ(draw_group_dots(b.icu->id, 50, 20, nullptr, 0, -1), 50);
    EXPECT_EQ(edges("ellipse").first, 50 - glyph_step);
    // A missing rotation draws nothing and is named "??".
    dc_record_clear(dc);
    EXPECT_EQ(draw_group_dots(9999, 10, 20, name, sizeof name, 0), 10);
    EXPECT_STREQ(name, "??");
    EXPECT_EQ(log().size(), 0u);
}

TEST_F(XcoverMarks, AGroupGivesOneGlyphPerMemberAndNotesAStrayMember) {
    int g = group_of({b.icu, b.wards});
    ASSERT_GT(g, XC_GROUP_BASE);
    char name[NAME_SIZE] = "";
    EXPECT_EQ(draw_group_dots(g, 10, 20, name, sizeof name, 0), 10 + 2 * glyph_step);
    EXPECT_STREQ(name, "ICU & Wards");
    EXPECT_EQ(count("ellipse"), 1);   // ICU
    EXPECT_EQ(count("rectangle"), 1); // Wards
    EXPECT_TRUE(selected("select_brush", glyph_colors[SLOT_DISC - 1]));
    EXPECT_TRUE(selected("select_brush", glyph_colors[SLOT_SQUARE - 1]));
    EXPECT_EQ(xc_stray_member, 0);
    // The member colours are worked out once: a later slot change shows
    // only when they are worked out again.
    b.icu->xccu = SLOT_RING;
    dc_record_clear(dc);
    draw_group_dots(g, 10, 20, nullptr, 0, 0);
    EXPECT_EQ(count("ellipse"), 1);
    EXPECT_EQ(count("arc"), 0);
    // A group holding a rotation that no longer gets cross cover.
    int stray = group_of({b.wards, er});
    draw_group_dots(stray, 10, 20, nullptr, 0, 0);
    EXPECT_EQ(xc_stray_member, 1);
}

TEST_F(XcoverMarks, ToCellGlyphsLeftOrRightAndTheTickWithFullMarkers) {
    struct {
        const char *what;
        int markers, half;
        bool right, tick;
    } cases[] = {
        {"markers on", 1, 0, false, false},
        {"second half", 1, 1, true, false},
        {"full markers", 2, 0, false, true},
        {"full, second half", 2, 1, true, true},
    };
    int mid = (CELL.left + CELL.right) / 2;
    for (auto &c : cases) {
        settings.xcov_markers = (uint8_t)c.markers;
        dc_record_clear(dc);
        EXPECT_EQ(xcover_cell_text(b.bo, er, 2, &CELL, c.half, 0), 1) << c.what;
        auto e = edges("ellipse");
        ASSERT_GE(e.first, CELL.left) << c.what;
        ASSERT_LE(e.second, CELL.right + 1) << c.what;
        EXPECT_EQ(e.first > mid, c.right) << c.what;
        if (!c.right) {
            EXPECT_LE(e.first, CELL.left + 4) << c.what;
        }
        EXPECT_EQ(selected("select_pen", XC_TICK_COLOR) && count("line_to") >= 2, c.tick) << c.what;
    }
}

TEST_F(XcoverMarks, HoverTextsNameTheValueOrTheGivers) {
    // "To": the person's value.
    xcover_cell_text(b.bo, er, 2, &CELL, 0, 0);
    // A group value is named by the group.
    b.bo->xc_block_svc[3] = (int16_t)group_of({b.icu, b.wards});
    b.bo->block_svc[3] = (int16_t)er->id;
    xcover_cell_text(b.bo, er, 3, &CELL, 0, 0);
    // "From" shows only with full markers, naming the givers' rotations.
    EXPECT_EQ(xcover_cell_text(b.ann, b.icu, 2, &CELL, 0, 0), 0);
    settings.xcov_markers = 2;
    EXPECT_EQ(xcover_cell_text(b.ann, b.icu, 2, &CELL, 0, 0), 1);
    EXPECT_EQ(count("ellipse"), 3); // ICU's own glyph on its cell
    std::vector<std::string> want = {"X-cover ICU", "X-cover ICU & Wards", "Get x-coverage from ER"};
    EXPECT_EQ(hovers(), want);
    // A "To" cell of nobody's cross cover draws nothing.
    dc_record_clear(dc);
    EXPECT_EQ(xcover_cell_text(b.bo, er, 4, &CELL, 0, 0), 0);
    EXPECT_EQ(log().size(), 0u);
    EXPECT_EQ(hovers().size(), 3u);
}

TEST_F(XcoverMarks, FullMarkersRepeatTheSecondHalfOfASplitFromBlock) {
    settings.xcov_markers = 2;
    b.bo->xc_block_svc[2] = (int16_t)group_of({b.icu, b.wards});
    b.ann->block_split[2] = 2;
    b.ann->block_svc2[2] = (int16_t)b.wards->id;
    EXPECT_EQ(xcover_cell_text(b.ann, b.icu, 2, &CELL, 0, 0), 1);
    EXPECT_EQ(count("ellipse"), 1);   // ICU at the left
    EXPECT_EQ(count("rectangle"), 1); // Wards at the right
    EXPECT_LT(edges("ellipse").first, edges("rectangle").first);
    std::vector<std::string> want = {"Get x-coverage from ER", "Get x-coverage from ER"};
    EXPECT_EQ(hovers(), want);
    // With markers merely on a "From" cell shows nothing, halves or not.
    settings.xcov_markers = 1;
    dc_record_clear(dc);
    EXPECT_EQ(xcover_cell_text(b.ann, b.icu, 2, &CELL, 0, 0), 0);
    EXPECT_EQ(log().size(), 0u);
}

} // namespace
