// The InfoBox's drawn items, by the calls they make: a toggle button's
// face and glyph colours, and the tally bar's length, range kind and tip.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/infobox_draw.h"
#include "record_target.h"
#include "views/draw.h"

namespace {

std::string hex(int code) {
    char t[16];
    snprintf(t, sizeof t, "%06x", code_color(code) & 0xFFFFFF);
    return t;
}

// Whether a recorded line of that kind carries the colour.
bool drew_in(dc_rec *dc, const char *kind, int code) {
    for (const std::string &l : record_lines(dc, kind))
        if (l.find(hex(code)) != std::string::npos) return true;
    return false;
}

TEST(InfoBoxDraw, ToggleFaceFillsByStateAndGreysItsGlyph) {
    struct {
        int on, enabled, face, glyph;
    } cases[] = {{1, 1, 0, 15}, {0, 1, 31, 15}, {1, 0, 0, 7}, {0, 0, 31, 7}};
    for (auto &k : cases) {
        dc_rec *dc = begin_record_target(40, 40);
        rect_rec r{2, 2, 22, 22};
        toggle_button_face(1122, &r, k.on, k.enabled);
        EXPECT_TRUE(drew_in(dc, "fill_rect", k.face) || drew_in(dc, "select_brush", k.face))
            << "on " << k.on << " enabled " << k.enabled;
        EXPECT_TRUE(drew_in(dc, "select_pen", k.glyph)) << "glyph of on " << k.on << " enabled " << k.enabled;
        end_record_target(dc);
    }
}

// The lock button of a block page is much wider than high: the padlock,
// shackle and body, stays inside it and keeps its shape.
TEST(InfoBoxDraw, PadlockFitsAWideButton) {
    unsigned char was = block_page;
    block_page = 1;
    for (int on = 0; on < 2; on++) {
        dc_rec *dc = begin_record_target(80, 30);
        rect_rec r{2, 2, 62, 16};
        toggle_button_face(1123, &r, on, 1);
        // The shackle's arc and the body's rectangle (the first rectangle is
        // the face; rectangles are recorded with their far edges outside).
        std::vector<std::string> shapes = record_lines(dc, "arc");
        std::vector<std::string> rects = record_lines(dc, "rectangle");
        ASSERT_EQ(rects.size(), 2u) << "on " << on;
        shapes.push_back(rects[1]);
        EXPECT_EQ(shapes.size(), 2u) << "on " << on;
        for (const std::string &l : shapes) {
            int left, top, right, bottom;
            ASSERT_EQ(sscanf(l.c_str(), "%*s %d %d %d %d", &left, &top, &right, &bottom), 4) << l;
            if (l.rfind("rectangle", 0) == 0) right--, bottom--;
            EXPECT_GE(left, r.left) << l;
            EXPECT_GE(top, r.top) << l;
            EXPECT_LE(right, r.right) << l;
            EXPECT_LE(bottom, r.bottom) << l;
            EXPECT_LE(right - left, r.bottom - r.top) << "wider than the button is high: " << l;
        }
        end_record_target(dc);
    }
    block_page = was;
}

TEST(InfoBoxDraw, TallyBarLengthAndRangeKind) {
    fx::call_set c = fx::small_call(2025);
    fx::show(c.calls);
    int first = day_offset(c.calls->jd) + 1;
    fx::set_day(c.surg_call, first + 2, c.bo->id);
    fx::set_day(c.bo, first + 2, c.surg_call->id << 4 | fx::DAY_CODE_LINE);
    count_page_rows();
    cursor_col = 1;
    cursor_row = 1;
    list_show_tallies = 1;
    int from = day_of_index(first), month[2] = {from, from + 30}, year[2] = {from, from + 321};
    struct {
        const char *what;
        int offset;
        float scale;
        const int *range;
        int units;
    } cases[] = {
        {"one shift", 0, 1.0f, month, 3},
        {"a long bar stops at 25 units", 0, 100.0f, month, 25},
        {"a negative length draws 1", 10, 1.0f, month, 1},
        {"321 days count as the year", 0, 1.0f, year, 3},
    };
    for (auto &k : cases) {
        tally_bar_offset[0] = tally_bar_offset[1] = k.offset;
        tally_bar_scale[0] = tally_bar_scale[1] = k.scale;
        dc_rec *dc = begin_record_target(300, 40);
        rect_rec r{0, 0, 280, 20};
        EXPECT_EQ(draw_tally_bar(c.bo, &r, nullptr, k.range, 100, 16), k.units) << k.what;
        end_record_target(dc);
        std::string tip = tally_bar_tip;
        if (k.range == year) {
            EXPECT_EQ(tip.rfind("for the year ", 0), 0u) << tip;
            EXPECT_EQ(tip.find("No weekend off!"), std::string::npos) << tip;
        } else {
            EXPECT_EQ(tip.rfind("from ", 0), 0u) << tip;
        }
    }
    tally_bar_offset[0] = tally_bar_offset[1] = 0;
    tally_bar_scale[0] = tally_bar_scale[1] = 1.0f;
    // Nobody's bar is drawn for a person without work in the range.
    dc_rec *dc = begin_record_target(300, 40);
    rect_rec r{0, 0, 280, 20};
    EXPECT_EQ(draw_tally_bar(c.di, &r, nullptr, month, 100, 16), 0);
    end_record_target(dc);
}

} // namespace
