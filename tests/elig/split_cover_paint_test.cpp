// The painters of split cells and coverage rows on a recording target:
// where the parts, names and markers go, their colours, the probe that only
// hit-tests, printing and export; the coverage dots and bars; and the
// links of coverage rows to their sites.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "elig_fixture.h"
#include "model/colors.h"
#include "model/display_name.h"
#include "model/view_state.h"
#include "platform/dc.h"
#include "record_target.h"
#include "rules/split_box.h"
#include "shell/settings.h"
#include "shell/view_layout.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/geometry.h"
#include "views/split_paint.h"
#include "views/text_layout.h"

namespace {

void clear_hotspots() {
    while (obj_rec *o = first_obj(OBJ_HOTSPOT)) delete_obj(OBJ_HOTSPOT, o->id);
}

// A recording target over a night line 20:00-08:00 split on day d between
// Ann (first) and Bo (from 02:00).
struct SplitPaint : ::testing::Test {
    dc_rec *dc = nullptr;
    fx::call_set c;
    service_rec *l = nullptr;
    int d = 0;
    const rect_rec cell = {10, 10, 109, 33}; // 100 x 24, halves at x 60

    void SetUp() override {
        c = fx::small_call();
        l = c.med_night;
        ex::times(l, 80, 32);
        d = day_index(day_number(6, 1, 2025));
        fx::set_day(l, d, c.ann->id);
        split_set_person(l, d, c.bo->id, 0);
        fx::show(c.calls);
        dc = begin_record_target(300, 200);
        font_select(16, 0);
        dc_record_clear(dc);
    }
    void TearDown() override {
        printing = 0;
        export_mode = 0;
        calendar_view = 0;
        settings.color_by_type = 0;
        for (uint8_t &color : type_color_table) color = 0;
        split_edit_third = 0;
        while (draw_depth > 0) draw_end();
        free_font_cache(1);
        dc_delete(dc);
        clear_schedule();
    }
    std::vector<std::string> lines(const char *prefix) { return record_lines(dc, prefix); }
    // The x and y of the text_out that writes the text, -1 when none.
    point_rec text_at(const char *text) {
        for (const std::string &s : lines("text_out ")) {
            int x, y;
            char t[200];
            if (sscanf(s.c_str(), "text_out %d %d \"%199[^\"]\"", &x, &y, t) == 3 && std::string(t) == text)
                return {x, y};
        }
        return {-1, -1};
    }
    static std::string hex(int code) {
        char b[16];
        snprintf(b, sizeof b, "%06x", code_color(code));
        return b;
    }
    // How many region fills use the colour of a code.
    int fills_of(int code) {
        int n = 0;
        for (const std::string &s : lines("fill_rgn "))
            if (s.size() >= 6 && s.substr(s.size() - 6) == hex(code)) n++;
        return n;
    }
    // The filled rectangles drawn, each with its brush's colour (fill_rect
    // draws a rectangle in the pen and brush of its colour).
    struct filled_rec {
        rect_rec r; // right and bottom one past
        std::string color;
    };
    std::vector<filled_rec> filled() {
        flush_lines();
        std::vector<filled_rec> out;
        std::string brush;
        for (int i = 0; i < dc_record_count(dc); i++) {
            std::string s = dc_record_line(dc, i);
            rect_rec r;
            if (s.rfind("select_brush ", 0) == 0)
                brush = s.substr(13);
            else if (sscanf(s.c_str(), "rectangle %d %d %d %d", &r.left, &r.top, &r.right, &r.bottom) == 4)
                out.push_back({r, brush});
        }
        return out;
    }
    std::vector<const hotspot_rec *> hotspots() {
        std::vector<const hotspot_rec *> out;
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) out.push_back((const hotspot_rec *)o);
        return out;
    }
    // The text a part shows for a person: the abbreviation, in calendar view
    // the name.
    static const char *shown(const staff_rec *p) { return obj_display_name(p); }
    int draw(staff_rec *person, const split_marks_rec *marks = nullptr) {
        return draw_split_cell(&cell, 28, person, c.bo, l, d, 3, 2, marks);
    }
};

TEST_F(SplitPaint, TableViewPartsSideBySideWithAMarkerAtTheTakeover) {
    EXPECT_EQ(draw(c.ann), 1);
    EXPECT_EQ(text_at(shown(c.ann)).x, 12); // the first at the left, on the row's baseline
    EXPECT_EQ(text_at(shown(c.ann)).y, 28);
    EXPECT_EQ(text_at(shown(c.bo)).x, 62); // the partner at the right
    // One marker on the edge between them: its halves in 1 and 4.
    EXPECT_EQ(fills_of(1), 1);
    EXPECT_EQ(fills_of(4), 1);
    auto h = hotspots();
    ASSERT_EQ(h.size(), 1u);
    char tip[300];
    split_tip_text(l, d, tip, sizeof tip);
    EXPECT_STREQ(h[0]->text, tip);
    EXPECT_LT(h[0]->left, 60);
    EXPECT_GT(h[0]->right, 60);
    EXPECT_GE(h[0]->top, cell.top);
    EXPECT_LE(h[0]->bottom, cell.bottom);
    // A day that is not split draws nothing.
    dc_record_clear(dc);
    EXPECT_EQ(draw_split_cell(&cell, 28, c.ann, c.bo, l, d + 1, 3, 2, nullptr), 0);
    EXPECT_EQ(dc_record_count(dc), 0);
}

TEST_F(SplitPaint, ThreeWaySplitsPutTheThirdInBetweenOrStackInCalendarView) {
    split_set_person(l, d, c.cy->id, 1);
    draw(c.ann);
    EXPECT_EQ(text_at(shown(c.ann)).x, 12);
    EXPECT_EQ(text_at(shown(c.cy)).x, 10 + 33 + 2);
    EXPECT_EQ(text_at(shown(c.bo)).x, 10 + 66 + 2);
    EXPECT_EQ(hotspots().size(), 2u); // a marker per takeover
    // Calendar view: stacked in the order of the day, the same left edge.
    clear_hotspots();
    dc_record_clear(dc);
    calendar_view = 1;
    draw(c.ann);
    point_rec a = text_at(shown(c.ann)), b = text_at(shown(c.bo)), y = text_at(shown(c.cy));
    EXPECT_EQ(a.x, 12);
    EXPECT_EQ(b.x, 12);
    EXPECT_LT(a.y, b.y);
    EXPECT_LT(b.y, y.y);
    // A cell that shows the partner puts the partner on top.
    dc_record_clear(dc);
    draw(c.bo);
    EXPECT_LT(text_at(shown(c.bo)).y, text_at(shown(c.ann)).y);
}

TEST_F(SplitPaint, EmphasisedPartsGetAFilledBackground) {
    struct {
        const char *name;
        split_marks_rec marks;
        int ann_back, bo_back; // -1 none
    } cases[] = {
        {"nothing asked", {0, 0, 0, 0, 1}, -1, -1},
        {"first asked", {c.ann->id, 0, 0, 0, 1}, 11, -1},
        {"second asked, selected", {0, c.bo->id, 0, 0, 1}, -1, 14},
        {"second asked", {0, c.bo->id, 0, 0, 0}, -1, 16},
        {"highlighted person", {c.bo->id, 0, c.bo->id, 0, 1}, -1, 62},
        {"emphasis switch", {0, 0, c.ann->id, 1, 0}, 62, 16},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.name);
        dc_record_clear(dc);
        draw(c.ann, &k.marks);
        // The fills of the two halves, by their left edge.
        int ann = -1, bo = -1;
        for (const filled_rec &f : filled())
            for (int code : {11, 14, 16, 62})
                if (hex(code) == f.color) (f.r.left == 10 ? ann : bo) = code;
        EXPECT_EQ(ann, k.ann_back);
        EXPECT_EQ(bo, k.bo_back);
    }
}

TEST_F(SplitPaint, NamesTakeTheirTypeColourAndShrinkToFit) {
    type_color_table[c.att->id] = 12;
    settings.color_by_type = 1;
    draw(c.ann);
    EXPECT_EQ(lines("text_color ").size() > 0, true);
    EXPECT_EQ(lines("text_color ").back(), "text_color " + hex(12));
    settings.color_by_type = 0;
    // A name too wide for its half is drawn in smaller fonts until it fits.
    calendar_view = 1; // names, stacked: the whole width for each
    snprintf(c.bo->name, sizeof c.bo->name, "%s", "Bartholomew Fitzwilliam-Chen of Lower Wessex");
    dc_record_clear(dc);
    draw(c.ann);
    point_rec at = text_at("Bartholomew Fitzwilliam-Chen of Lower Wessex");
    ASSERT_EQ(at.x, 12);
    EXPECT_EQ(font_size, 16); // the caller's font is back afterwards
    bool smaller = false;
    for (const std::string &s : lines("select_font ")) {
        int h = 0;
        if (sscanf(s.c_str(), "select_font %d", &h) == 1 && h > 0 && h < 16) smaller = true;
    }
    EXPECT_TRUE(smaller);
}

TEST_F(SplitPaint, TheProbeOnlyHitTestsThePartnersPart) {
    struct {
        point_rec pt;
        int over_partner;
    } cases[] = {{{20, 20}, 0}, {{59, 20}, 0}, {{60, 20}, 1}, {{105, 30}, 1}, {{200, 20}, 0}};
    for (auto &k : cases) {
        EXPECT_EQ(probe_split_cell(&cell, l, d, k.pt), k.over_partner) << k.pt.x;
    }
    EXPECT_EQ(dc_record_count(dc), 0); // nothing drawn
    EXPECT_TRUE(hotspots().empty());
    EXPECT_EQ(repaint_on, 1);
    EXPECT_EQ(split_probe, 0);
    EXPECT_EQ(probe_split_cell(&cell, l, d + 1, {70, 20}), 0); // not split
}

TEST_F(SplitPaint, ThePartnerAtTheCursorIsFoundUnderTheMouse) {
    page_area = {0, 0, 999, 599};
    cur_row = l;
    cursor_col = 6; // 6 January, the sixth column of the January page
    ASSERT_EQ(column_day_index(cursor_col), d);
    cursor_row = 1;
    rect_rec r;
    ASSERT_EQ(cell_rect(cursor_col, cursor_row, &r), 1);
    mouse_pos = {r.right - 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(split_partner_at_cursor(c.ann), c.bo);
    calendar_view = 1; // no table geometry to place the cell by
    EXPECT_EQ(split_partner_at_cursor(c.ann), c.ann);
    calendar_view = 0;
    mouse_pos = {r.left + 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(split_partner_at_cursor(c.ann), c.ann);
    // A cursor cell that is not split answers the given record.
    mouse_pos = {r.right - 2, (r.top + r.bottom) / 2};
    split_set_person(l, d, 0, 0);
    EXPECT_EQ(split_partner_at_cursor(c.ann), c.ann);
    cur_row = nullptr;
}

TEST_F(SplitPaint, PrintingWritesTheTakeoverTimesUnderTheMarkers) {
    printing = 1;
    draw(c.ann);
    EXPECT_TRUE(hotspots().empty());
    point_rec t = text_at("2a");
    EXPECT_GT(t.x, 50);
    EXPECT_LT(t.x, 70);
    // Three ways in table view: both times once.
    split_set_person(l, d, c.cy->id, 1);
    dc_record_clear(dc);
    draw(c.ann);
    EXPECT_GE(text_at("2a / 5a").x, 0);
    EXPECT_EQ(text_at("2a").x, -1);
    // In calendar view each marker has its own time.
    dc_record_clear(dc);
    calendar_view = 1;
    draw(c.ann);
    EXPECT_GE(text_at("2a").x, 0);
    EXPECT_GE(text_at("5a").x, 0);
}

TEST_F(SplitPaint, ExportWritesThePartsAsOneCell) {
    export_reset();
    export_mode = 1;
    draw(c.ann);
    split_set_person(l, d, c.cy->id, 1);
    draw(c.ann);
    EXPECT_EQ(dc_record_count(dc), 0);
    std::string text = export_text(), two = std::string(shown(c.ann)) + " / " + shown(c.bo);
    EXPECT_NE(text.find(two), std::string::npos) << text;
    EXPECT_NE(text.find(two + " / " + shown(c.cy)), std::string::npos) << text;
    // A partner who names nobody still leaves the third part in its place.
    export_reset();
    l->spid[d] = 999;
    draw_split_cell(&cell, 28, c.ann, nullptr, l, d, 3, 2, nullptr);
    EXPECT_NE(std::string(export_text()).find(std::string(shown(c.ann)) + " / - / " + shown(c.cy)),
              std::string::npos)
        << export_text();
    export_mode = 0;
    export_reset();
}

TEST_F(SplitPaint, MarkerColoursActiveInactiveAndOutlined) {
    const rect_rec wide = {0, 0, 39, 19}; // made square: 20 x 20 in the middle
    draw_split_marker(&wide, 0, 1);
    EXPECT_EQ(fills_of(1), 1);
    EXPECT_EQ(fills_of(4), 1);
    for (const std::string &s : lines("fill_rgn ")) {
        int left, top, right, bottom;
        ASSERT_EQ(sscanf(s.c_str(), "fill_rgn %d %d %d %d", &left, &top, &right, &bottom), 4);
        EXPECT_GE(left, 10);
        EXPECT_LE(right, 30);
    }
    EXPECT_TRUE(lines("rectangle ").empty());
    dc_record_clear(dc);
    draw_split_marker(&wide, 2, 0);
    EXPECT_EQ(fills_of(7), 2);
    EXPECT_EQ(fills_of(1) + fills_of(4), 0);
    bool frame = false;
    for (const std::string &s : lines("select_pen "))
        if (s == "select_pen 0 2 " + hex(0)) frame = true;
    EXPECT_TRUE(frame);
}

TEST(SplitText, TimeRangesAndTheEditedPart) {
    fx::call_set c = fx::small_call();
    char t[40];
    struct {
        int start, end, s1, s2;
        const char *sep, *text;
    } cases[] = {
        {80, 32, 1, 1, "-", "8p-8a"},
        {8, 16, 0, 0, " / ", "2:00 am / 4:00 am"},
        {-1, 97, 4, 4, " to ", "23:45 to 00:15"},
    };
    for (auto &k : cases) {
        format_time_range(k.start, k.end, t, sizeof t, k.sep, k.s1, k.s2);
        EXPECT_STREQ(t, k.text);
    }
    EXPECT_EQ(format_time_range(8, 16, t, 4, "-", 1, 1), 3); // cut to the buffer
    service_rec *l = c.med_night;
    ex::times(l, 80, 32);
    int d = day_index(day_number(6, 1, 2025)), jd = day_of_index(d);
    fx::set_day(l, d, c.ann->id);
    split_set_person(l, d, c.bo->id, 0);
    split_set_person(l, d, c.cy->id, 1);
    fx::show(c.calls);
    EXPECT_EQ(split_part_person(l, jd), c.bo);
    split_edit_third = 1;
    EXPECT_EQ(split_part_person(l, jd), c.cy);
    split_edit_third = 0;
}

// ---- Coverage ----

// A coverage row of the annex from 17:00 to 08:00, and a line elsewhere
// from 17:00 to 23:00 held by Bo on day d.
struct CoverPaint : SplitPaint {
    site_rec *annex = nullptr;
    service_rec *row = nullptr;
    void SetUp() override {
        SplitPaint::SetUp();
        annex = ex::site("Annex");
        row = fx::line("Annex cover", c.surg);
        ex::times(row, 68, 32);
        row->call_type = COVERAGE_ROW;
        row->parent = (int16_t)annex->id;
        c.surg->site = (int16_t)annex->id;
        ex::times(c.med_call, 68, 92);
        fx::set_day(c.med_call, d, c.bo->id);
        fx::set_day(l, d, 0); // the night line is empty that day
    }
    int ellipses_of(int code) {
        int n = 0;
        std::string brush;
        for (int i = 0; i < dc_record_count(dc); i++) {
            std::string s = dc_record_line(dc, i);
            if (s.rfind("select_brush ", 0) == 0) brush = s.substr(13);
            if (s.rfind("ellipse ", 0) == 0 && brush == hex(code)) n++;
        }
        return n;
    }
};

TEST_F(CoverPaint, APartlyCoveredDayDrawsABarOfRunsWithTheirTips) {
    const rect_rec r = {0, 0, 119, 23};
    EXPECT_EQ(coverage_text(row, d, &r), CV_PARTLY);
    // 17:00-23:00 covered, 23:00-08:00 not: 24 and 36 quarter hours of the
    // bar's 118 pixels.
    std::vector<filled_rec> runs = filled();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, hex(9));
    EXPECT_EQ(runs[1].color, hex(12));
    EXPECT_EQ(runs[0].r.left, 1);
    EXPECT_EQ(runs[0].r.right, 1 + 24 * 118 / 60);
    EXPECT_EQ(runs[1].r.left, runs[0].r.right);
    EXPECT_EQ(runs[1].r.right, 119);
    EXPECT_GT(runs[0].r.top, 12); // along the bottom of a table cell
    auto h = hotspots();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_STREQ(h[0]->text, "covered, 5p-11p");
    EXPECT_STREQ(h[1]->text, "Uncovered, 11p-8a");
    bool frame = false;
    for (const std::string &s : lines("select_pen "))
        if (s.substr(s.size() - 6) == hex(7)) frame = true;
    EXPECT_TRUE(frame);
    // Without a rectangle the state is stored, the array made when missing.
    EXPECT_EQ(row->days, nullptr);
    EXPECT_EQ(coverage_text(row, d, nullptr), CV_PARTLY);
    ASSERT_NE(row->days, nullptr);
    EXPECT_EQ(row->days->v[d], CV_PARTLY);
}

TEST_F(CoverPaint, WholeDaysDrawADotAndOtherLinesNothing) {
    const rect_rec r = {0, 0, 119, 23};
    EXPECT_EQ(coverage_text(row, d + 1, &r), CV_UNCOVERED); // nobody that day
    EXPECT_EQ(ellipses_of(12), 1);
    ex::times(c.med_call, 68, 32); // now all night long
    dc_record_clear(dc);
    EXPECT_EQ(coverage_text(row, d, &r), CV_COVERED);
    EXPECT_EQ(ellipses_of(9), 1);
    EXPECT_TRUE(filled().empty());
    dc_record_clear(dc);
    EXPECT_EQ(coverage_text(c.med_call, d, &r), CV_NONE);
    EXPECT_EQ(dc_record_count(dc), 0);
}

TEST_F(CoverPaint, HeadingDotsOnePerRowLeftOfX) {
    service_rec *row2 = fx::line("Annex days", c.surg);
    ex::times(row2, 32, 68);
    row2->call_type = COVERAGE_ROW;
    row2->parent = (int16_t)annex->id;
    link_coverage_rows();
    EXPECT_EQ(draw_coverage_dots(d, 100, 50, 200), 2);
    std::vector<int> lefts;
    for (const std::string &s : lines("ellipse ")) {
        int left = 0;
        sscanf(s.c_str(), "ellipse %d", &left);
        lefts.push_back(left);
    }
    ASSERT_EQ(lefts.size(), 2u);
    EXPECT_EQ(lefts[0], 100 - 24);
    EXPECT_EQ(lefts[1], 100 - 12);
    EXPECT_EQ(ellipses_of(46), 1); // the night row partly covered
    EXPECT_EQ(ellipses_of(12), 1); // the day row not at all
    auto h = hotspots();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_STREQ(h[0]->text, "Annex cover:  Partly covered");
    EXPECT_STREQ(h[1]->text, "Annex days:  No coverage");
    // Nothing past the right edge.
    dc_record_clear(dc);
    EXPECT_EQ(draw_coverage_dots(d, 100, 50, 85), 1);
}

TEST_F(CoverPaint, EveryRowIsLinkedToAllTheLinesOfItsSite) {
    service_rec *row2 = fx::line("Annex days", c.surg);
    row2->call_type = COVERAGE_ROW;
    row2->parent = (int16_t)annex->id;
    service_rec *lost = fx::line("Nowhere cover", c.med);
    lost->call_type = COVERAGE_ROW;
    lost->parent = 999;                      // no such site
    EXPECT_EQ(coverage_links(row), nullptr); // not linked yet
    EXPECT_EQ(link_coverage_sites(), 2);
    EXPECT_EQ(site_coverage_rows(annex), 2);
    // Both rows, the first as much as the second, hold the annex's line.
    for (service_rec *r : {row, row2}) {
        SCOPED_TRACE(r->name);
        service_rec *const *links = coverage_links(r);
        ASSERT_NE(links, nullptr);
        EXPECT_EQ(links[0], c.surg_call);
        EXPECT_EQ(links[1], nullptr);
    }
    EXPECT_EQ(coverage_links(lost), nullptr);
    // Linking again counts afresh.
    EXPECT_EQ(link_coverage_sites(), 2);
    EXPECT_EQ(site_coverage_rows(annex), 2);
    // A line deleted since is no longer handed out.
    delete_obj(OBJ_LINE, c.surg_call->id);
    ASSERT_NE(coverage_links(row), nullptr);
    EXPECT_EQ(coverage_links(row)[0], nullptr);
}

} // namespace
