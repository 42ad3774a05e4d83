// The rows of call pages with a condensed service (one row for all its
// lines, whose cells name every line's person), the cached row list, the
// row window filter of the web options, and the call-day crescent of block
// calendars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/sched_header.h"
#include "model/view_flags.h"
#include "record_target.h"
#include "rules/avail.h"
#include "rules/day_after.h"
#include "rules/person_lines.h"
#include "shell/settings.h"
#include "views/calendar.h"
#include "views/calendar_rows.h"
#include "platform/messages.h"
#include "views/cursor.h"
#include "views/export.h"
#include "views/hotspots.h"
#include "views/linked_names.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/text_layout.h"

namespace {

// The call page with Medicine (Med call, Med night), Surgery (Surg call)
// and the condensed service ER of three lines.
struct Condensed : ::testing::Test {
    fx::call_set c{};
    service_rec *er = nullptr, *er_line[3] = {};
    dc_rec *dc = nullptr;
    settings_rec saved_settings;
    void SetUp() override {
        saved_settings = settings;
        c = fx::small_call(2025);
        c.med->call_type = c.surg->call_type = 1;
        er = fx::service("ER");
        er->call_type = 1;
        const char *names[3] = {"ER day", "ER eve", "ER night"};
        for (int k = 0; k < 3; k++) {
            er_line[k] = fx::line(names[k], er);
            fx::set_day(er_line[k], 1, 0);
        }
        er->cond = 1;
        fx::show(c.calls);
        link_service_groups();
        row_list_cache = nullptr;
        row_window_filter = 0;
    }
    void TearDown() override {
        if (dc) end_record_target(dc);
        free_font_cache(1);
        settings = saved_settings;
        person_view = 0;
        away_picker_mode = 0;
        row_window_filter = 0;
        row_list_cache = nullptr;
        sch_hdr.rmvu = 0;
        clear_schedule();
    }
    std::vector<obj_rec *> listed(int type = PAGE_CALL) {
        build_row_list(page_rows, type);
        std::vector<obj_rec *> out;
        for (int i = 0; page_rows[i]; i++) out.push_back(page_rows[i]);
        return out;
    }
    int walked() {
        select_row(ROW_COUNT_ONLY);
        return page_row_count;
    }
    // The cell's name count on day index d with the given people per line.
    int names_on(int d, const staff_rec *a, const staff_rec *b, const staff_rec *n) {
        const staff_rec *who[3] = {a, b, n};
        for (int k = 0; k < 3; k++) fx::set_day(er_line[k], d, who[k] ? who[k]->id : 0);
        day_array_rec *arrays[LINKED_MAX];
        void *notes[LINKED_MAX];
        service_rec *recs[LINKED_MAX];
        int count = linked_service_rows(er_line[0], arrays, 0, notes, recs);
        EXPECT_EQ(count, 3);
        return draw_linked_names(arrays, count, d, 0, nullptr, er_line[0], 0, 0, 0, 0, 0, notes, recs);
    }
    void paint_page(page_rec *p, int jd, int days, int mode) {
        p->jd = jd;
        p->ndays = days;
        p->view_mode = mode;
        p->scrlx = p->scrly = 0;
        fx::show(p);
        if (!dc) {
            dc = begin_record_target(1400, 1000);
            page_area = {0, 0, 1399, 999};
        }
        dc_record_clear(dc);
        set_clip_r(&client_rect);
        repaint_page();
        flush_lines();
    }
    // The calendar of the current page exported as tab text.
    static std::string exported() {
        export_reset();
        export_mode = 1;
        export_calendar();
        export_mode = 0;
        return export_text();
    }
    int drawn(const char *text) {
        std::string q = std::string("\"") + text + "\"";
        int n = 0;
        for (auto &l : record_lines(dc, "text_out")) n += l.find(q) != std::string::npos;
        return n;
    }
};

TEST_F(Condensed, AServiceOfThreeLinesIsOneRow) {
    std::vector<obj_rec *> rows = listed();
    std::vector<obj_rec *> want = {c.med_call, c.med_night, c.surg_call, er_line[0]};
    EXPECT_EQ(rows, want) << "only the first line of ER";
    EXPECT_EQ(walked(), 4);
    EXPECT_EQ(row_of_obj(er_line[0]->id), 4);
    EXPECT_EQ(row_of_obj(er_line[1]->id), 0) << "a later line is no row of its own";
    // The person view lists every line unless the away picker lists lines.
    person_view = c.ann->id;
    away_picker_mode = 0;
    EXPECT_EQ(listed().size(), 6u);
    away_picker_mode = 1;
    EXPECT_EQ(listed().size(), 4u);
    person_view = 0;
    er->cond = 0;
    EXPECT_EQ(listed().size(), 6u) << "not condensed: a row per line";
    EXPECT_EQ(walked(), 6);
}

// Each line of the condensed service holds its place in the group; only
// the first stands for the group among the lines a person may work (the
// person view's lines, the requests by shift), the later ones are not open
// on their own. Uncondensed, every line is a line of its own again.
TEST_F(Condensed, OnlyTheFirstLineStandsForTheGroupAmongAPersonsLines) {
    EXPECT_EQ(er_line[0]->cond, 1);
    EXPECT_EQ(er_line[1]->cond, 2);
    EXPECT_EQ(er_line[2]->cond, 3);
    EXPECT_EQ(c.med_call->cond, 0) << "a line of a service that is not condensed";
    auto lines_of_ann = [&] {
        service_rec *out[STAFF_LINES_MAX + 1] = {};
        int n = list_staff_lines(c.ann, out, 0);
        return std::vector<service_rec *>(out, out + n);
    };
    auto has = [](const std::vector<service_rec *> &v, service_rec *l) {
        return std::find(v.begin(), v.end(), l) != v.end();
    };
    int jd = day_number(3, 3, 2025);
    std::vector<service_rec *> lines = lines_of_ann();
    EXPECT_TRUE(has(lines, er_line[0]));
    EXPECT_FALSE(has(lines, er_line[1]));
    EXPECT_FALSE(has(lines, er_line[2]));
    EXPECT_TRUE(has(lines, c.med_call));
    EXPECT_EQ(line_open_on(er_line[0], jd, c.ann), 1);
    EXPECT_EQ(line_open_on(er_line[2], jd, c.ann), 0);
    er->cond = 0;
    link_service_groups();
    EXPECT_EQ(er_line[1]->cond, 0);
    lines = lines_of_ann();
    EXPECT_TRUE(has(lines, er_line[1]));
    EXPECT_TRUE(has(lines, er_line[2]));
    EXPECT_EQ(line_open_on(er_line[2], jd, c.ann), 1);
}

// The names a condensed cell counts: one per line holding someone, plus
// one when the first line is empty; with "RMVU" a person away that day is
// left out.
TEST_F(Condensed, TheCellCountsTheNamesOfEveryLine) {
    struct {
        staff_rec *a, *b, *n;
        int want;
    } cases[] = {
        {c.ann, c.bo, c.cy, 3},      {c.ann, nullptr, c.cy, 2},      {c.ann, nullptr, nullptr, 1},
        {nullptr, c.bo, nullptr, 2}, {nullptr, nullptr, nullptr, 0},
    };
    int d = 10;
    for (auto &k : cases) EXPECT_EQ(names_on(d, k.a, k.b, k.n), k.want) << k.want;
    fx::set_day(c.bo, d, (er->id << 4) | 7); // Bo away that day
    EXPECT_EQ(names_on(d, c.ann, c.bo, c.cy), 3);
    sch_hdr.rmvu = 1;
    EXPECT_EQ(names_on(d, c.ann, c.bo, c.cy), 2);
}

// On screen the one row names every line's person, in the table and in
// the calendar; a single name of the first line is the row's own.
TEST_F(Condensed, TheRowDrawsEveryLinesPersonInBothFormats) {
    int jd = day_number(3, 3, 2025), d = day_index(jd);
    fx::set_day(er_line[0], d, c.ann->id);
    fx::set_day(er_line[1], d, c.bo->id);
    fx::set_day(er_line[2], d, c.cy->id);
    paint_page(c.calls, jd, 7, VIEW_CALENDAR);
    EXPECT_EQ(drawn("AL"), 1);
    EXPECT_EQ(drawn("BC"), 1);
    EXPECT_EQ(drawn("CD"), 1);
    EXPECT_EQ(drawn("ER eve"), 0) << "a later line has no label of its own";
    EXPECT_NE(exported().find("AL BC CD"), std::string::npos) << "the export names them all in the cell";
    paint_page(c.calls, jd, 7, VIEW_TABLE);
    EXPECT_EQ(drawn("BC"), 1);
    EXPECT_EQ(drawn("CD"), 1);
    fx::set_day(er_line[1], d, 0);
    fx::set_day(er_line[2], d, 0);
    paint_page(c.calls, jd, 7, VIEW_TABLE);
    EXPECT_EQ(drawn("AL"), 1) << "the first line's one person";
}

// Delete on the one row whose own line is empty that day takes the person
// off the first line that holds someone.
TEST_F(Condensed, DeleteOnAnEmptyFirstLineClearsTheNextHeldLine) {
    std::string dir = fx::use_temp_folder("condensed_delete");
    count_page_rows();
    page_col_count = table_col_count = 31;
    cursor_row = row_of_obj(er_line[0]->id);
    ASSERT_EQ(cursor_row, 4);
    cursor_col = 1;
    int d = column_day_index(cursor_col);
    fx::set_day(er_line[0], d, 0);
    fx::set_day(er_line[1], d, c.bo->id);
    fx::set_day(er_line[2], d, c.cy->id);
    key_move(VKEY_DELETE, 0);
    EXPECT_EQ(fx::day(er_line[1], d), 0);
    EXPECT_EQ(fx::day(er_line[2], d), c.cy->id) << "one person at a time";
}

TEST_F(Condensed, TheCachedRowListBuildsOnce) {
    EXPECT_EQ(row_list_cached(page_rows), 4);
    EXPECT_EQ(row_list_cache, page_rows);
    page_rows[3] = nullptr; // a second call reads the cache, building nothing
    EXPECT_EQ(row_list_cached(page_rows), 3);
    row_list_cache = nullptr;
    EXPECT_EQ(row_list_cached(page_rows), 4);
}

// The web options' filter: with it a line active only strictly inside the
// page's days is not listed; the calendar's export applies it when
// "WVRF" is on and leaves the rows whole afterwards.
TEST_F(Condensed, TheRowWindowFilterKeepsLinesActiveOnThePagesEnds) {
    c.calls->jd = day_number(3, 3, 2025);
    c.calls->ndays = 7;
    c.surg_call->start_day = c.calls->jd + 2;
    c.surg_call->end_day = c.calls->jd + 4;
    EXPECT_EQ(listed().size(), 4u);
    row_window_filter = 1;
    EXPECT_EQ(listed().size(), 3u);
    EXPECT_EQ(walked(), 3);
    row_window_filter = 0;
    c.calls->view_mode = VIEW_CALENDAR;
    fx::show(c.calls);
    fx::set_day(c.surg_call, day_index(c.calls->jd + 3), c.di->id);
    sch_hdr.wvrf = 0;
    std::string all = exported();
    EXPECT_NE(all.find("Surg call"), std::string::npos) << all;
    sch_hdr.wvrf = 1;
    std::string some = exported();
    EXPECT_EQ(some.find("Surg call"), std::string::npos) << some;
    EXPECT_NE(some.find("Med call"), std::string::npos) << some;
    EXPECT_EQ(row_window_filter, 0);
    EXPECT_EQ(walked(), 4);
    sch_hdr.wvrf = 0;
}

// "Call &days" on a block calendar: a crescent with the call lines' names
// on the days the person is on call, and nothing with the option off.
TEST(CallDays, TheCrescentMarksTheDaysOnCallOnly) {
    settings_rec saved = settings;
    fx::block_set b = fx::small_block(2025);
    service_rec *call = fx::service("Call");
    call->call_type = 1;
    service_rec *night = fx::line("Night call", call);
    int jd = day_number(7, 7, 2025), d = day_index(jd);
    for (int k = 0; k < 7; k++) fx::set_day(b.ann, d + k, b.icu->id);
    fx::set_day(night, d + 2, b.ann->id);
    fx::set_day(night, d + 3, b.bo->id);
    b.page1->jd = jd;
    b.page1->ndays = 7;
    b.page1->view_mode = VIEW_CALENDAR;
    fx::show(b.page1);
    dc_rec *dc = begin_record_target(1400, 1000);
    page_area = {0, 0, 1399, 999};
    auto marks = [&] {
        remove_hotspots(nullptr, nullptr);
        dc_record_clear(dc);
        set_clip_r(&client_rect);
        repaint_page();
        flush_lines();
        int n = 0;
        for (auto &s : hotspot_texts()) n += s.rfind("Call: ", 0) == 0;
        return n;
    };
    settings.show_call_days = 1;
    EXPECT_EQ(marks(), 1) << "Ann's one call day (Bo shows no rotation)";
    std::vector<std::string> tips = hotspot_texts();
    EXPECT_NE(std::find(tips.begin(), tips.end(), "Call: Night call"), tips.end());
    int circles_on = record_count(dc, "ellipse");
    settings.show_call_days = 0;
    EXPECT_EQ(marks(), 0);
    EXPECT_EQ(circles_on - record_count(dc, "ellipse"), 2) << "the crescent: a disc and its cover";
    end_record_target(dc);
    free_font_cache(1);
    settings = saved;
    clear_schedule();
}

} // namespace
