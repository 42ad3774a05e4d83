// The conflict lists of the current page's rows, and what the painters draw
// for coverage rows: the bar's runs and the day heading's dots.
#include <gtest/gtest.h>

#include <string>

#include "elig_fixture.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "shell/settings.h"
#include "web/xsched.h"

namespace {

TEST(ConflictLists, RowsOfThePageWithTheirOverlapBits) {
    fx::call_set c = fx::small_call();
    ex::times(c.med_night, 76, 28); // 19:00-07:00
    ex::times(c.med_call, 24, 56);  // 06:00-14:00
    ex::times(c.surg_call, 60, 64); // 15:00-16:00
    c.med->call_type = c.surg->call_type = 1; // call services: their lines are the call page's rows
    fx::show(c.calls);
    build_row_list(page_rows, PAGE_CALL); // the painters' row list of the page
    settings.flag_conflicts = 0;
    EXPECT_EQ(build_conflict_lists(0), 0); // not flagged: nothing built
    settings.flag_conflicts = 1;
    lines_changed = 1;
    EXPECT_EQ(build_conflict_lists(0), 1);
    int nrows = 0;
    obj_rec *const *rows = conflict_rows(&nrows);
    ASSERT_NE(rows, nullptr);
    auto row_of = [&](const service_rec *l) {
        for (int i = 0; i < nrows; i++)
            if (rows[i] == l) return i;
        return -1;
    };
    ASSERT_GE(row_of(c.med_call), 0);
    ASSERT_GE(row_of(c.med_night), 0);
    // The night line runs into the morning line the next day, which the
    // morning line sees from the previous day; the short afternoon line
    // conflicts with nobody.
    struct {
        service_rec *line, *other;
        int bits;
    } cases[] = {
        {c.med_night, c.med_call, CF_NEXT_DAY},
        {c.med_call, c.med_night, CF_PREV_DAY},
        {c.surg_call, c.med_call, 0},
        {c.med_call, c.surg_call, 0},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(std::string(k.line->name) + " / " + k.other->name);
        int n = 0, bits = 0;
        const conflict_entry_rec *e = line_conflicts(k.line, &n);
        for (int i = 0; i < n; i++)
            if (e[i].row == row_of(k.other)) bits = e[i].flags;
        EXPECT_EQ(bits, k.bits);
    }
    // Built again only after lines changed; an unchanged build reports so.
    EXPECT_EQ(build_conflict_lists(0), 0);
    lines_changed = 1;
    EXPECT_EQ(build_conflict_lists(0), 0);
    ex::times(c.surg_call, 40, 60); // now inside the morning line
    lines_changed = 1;
    EXPECT_EQ(build_conflict_lists(0), 1);
    int n = 0;
    EXPECT_NE(line_conflicts(c.surg_call, &n), nullptr);
    EXPECT_EQ(n, 1);
    // The rows of a stale build are not handed out.
    lines_changed = 1;
    EXPECT_EQ(conflict_rows(&n), nullptr);
    settings.flag_conflicts = 0;
}

TEST(ConflictText, LinesOfALinkedSchedule) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    settings.flag_conflicts = 1;
    clear_xsched_links();
    ex::times(c.med_call, 32, 68); // 08:00-17:00
    int d = 40;
    fx::set_day(c.med_call, d, c.ann->id);
    // Ann in another group's schedule, a day ahead there, on a night line
    // 19:00-09:00 the evening before.
    staff_rec *ann_there = fx::person("Ann (Peds)");
    static service_rec peds_night{};
    snprintf(peds_night.name, sizeof peds_night.name, "%s", "Peds night");
    ex::times(&peds_night, 76, 36);
    fx::set_day(&peds_night, d, ann_there->id); // day d + 1 there is the day after it
    xsched_link_rec l{c.ann->id, c.ann->unid, ann_there, 1, "Peds", nullptr, &peds_night};
    ASSERT_EQ(add_xsched_link(&l), 0);
    char text[300];
    EXPECT_GT(conflict_text(c.ann, c.med_call, d, text, sizeof text), 0);
    EXPECT_STREQ(text, "Conflicts with being on Peds night the previous day (from other sch)");
    EXPECT_EQ(conflict_only_other, 1);
    // With a conflict of its own schedule too, the cell is not faded.
    ex::times(c.med_night, 40, 60);
    fx::set_day(c.med_night, d, c.ann->id);
    conflict_text(c.ann, c.med_call, d, text, sizeof text);
    EXPECT_STREQ(text, "Conflicts with being on Med night &\rPeds night the previous day (from other sch)");
    EXPECT_EQ(conflict_only_other, 0);
    clear_xsched_links();
    settings.flag_conflicts = 0;
}

struct cover_env {
    fx::call_set c;
    service_rec *row;
    int d; // Monday 6 January 2025, a day of the call page
};

// A coverage row of the annex from 17:00 to 08:00, and a line elsewhere
// from 17:00 to 23:00 held by Bo on day d.
cover_env cover_setup() {
    cover_env e;
    e.c = fx::small_call();
    site_rec *annex = ex::site("Annex");
    e.row = fx::line("Annex cover", e.c.surg);
    ex::times(e.row, 68, 32);
    e.row->call_type = COVERAGE_ROW;
    e.row->parent = (int16_t)annex->id;
    e.c.surg->site = (int16_t)annex->id;
    ex::times(e.c.med_call, 68, 92);
    fx::set_day(e.c.med_call, 1, 0);
    e.d = day_index(day_number(6, 1, 2025));
    fx::set_day(e.c.med_call, e.d, e.c.bo->id);
    return e;
}

TEST(CoverageRows, BarRunsAndTheirTips) {
    cover_env e = cover_setup();
    coverage_run_rec runs[8];
    ASSERT_EQ(coverage_bar(e.row, e.d, runs, 8), 2);
    EXPECT_EQ(runs[0].start, 68);
    EXPECT_EQ(runs[0].end, 92);
    EXPECT_EQ(runs[0].covered, 1);
    EXPECT_EQ(runs[0].color, 9);
    EXPECT_EQ(runs[1].start, 92);
    EXPECT_EQ(runs[1].end, 96 + 32);
    EXPECT_EQ(runs[1].color, 12);
    EXPECT_STREQ(runs[0].tip, "covered, 5p-11p");
    EXPECT_STREQ(runs[1].tip, "Uncovered, 11p-8a");
    EXPECT_EQ(coverage_bar(e.row, e.d + 1, runs, 8), 1); // nobody that day: one uncovered run
    EXPECT_EQ(runs[0].covered, 0);
    EXPECT_EQ(coverage_bar(e.c.med_call, e.d, runs, 8), 0); // not a coverage row
    EXPECT_EQ(coverage_bar(e.row, e.d, runs, 1), 1);        // at most max
}

TEST(CoverageRows, DotsFromTheStoredStatesOfThePage) {
    cover_env e = cover_setup();
    fx::show(e.c.calls);
    EXPECT_EQ(link_coverage_rows(), 1);
    EXPECT_EQ(fx::day(e.row, e.d), CV_PARTLY);
    EXPECT_EQ(fx::day(e.row, e.d + 1), CV_UNCOVERED);
    coverage_dot_rec dots[4];
    ASSERT_EQ(coverage_dots(e.d, dots, 4), 1);
    EXPECT_EQ(dots[0].row, e.row);
    EXPECT_EQ(dots[0].color, 46);
    EXPECT_STREQ(dots[0].tip, "Annex cover:  Partly covered");
    coverage_dots(e.d + 1, dots, 4);
    EXPECT_EQ(dots[0].color, 12);
    EXPECT_STREQ(dots[0].tip, "Annex cover:  No coverage");
    fx::set_day(e.c.med_call, e.d + 1, e.c.cy->id);
    ex::times(e.c.med_call, 68, 32);
    link_coverage_rows();
    coverage_dots(e.d + 1, dots, 4);
    EXPECT_STREQ(dots[0].tip, "Annex cover:  OK");
    EXPECT_EQ(dots[0].color, 9);
}

// A paint pass finds the coverage rows once: a row made, deleted or given
// another timing kind by a row walk inside the pass is dotted as the lines
// stand, and the pass after a row was retyped by hand sees it.
TEST(CoverageRows, DotsOfAPassFollowTheLines) {
    cover_env e = cover_setup();
    fx::show(e.c.calls);
    link_coverage_rows();
    coverage_dot_rec dots[4];
    hold_coverage_rows(1);
    EXPECT_EQ(coverage_dots(e.d, dots, 4), 1);
    service_rec *second = fx::line("Second cover", e.c.surg);
    second->call_type = COVERAGE_ROW;
    EXPECT_EQ(coverage_dots(e.d, dots, 4), 2) << "a row made in the pass";
    EXPECT_EQ(dots[1].row, second);
    delete_obj(OBJ_LINE, e.row->id);
    ASSERT_EQ(coverage_dots(e.d, dots, 4), 1) << "a row deleted in the pass";
    EXPECT_EQ(dots[0].row, second);
    second->call_type = 0;
    subrow_retypes++; // as selecting a member line that changes its kind does
    EXPECT_EQ(coverage_dots(e.d, dots, 4), 0) << "a row retyped by the row walk";
    second->call_type = COVERAGE_ROW;
    hold_coverage_rows(0);
    EXPECT_EQ(coverage_dots(e.d, dots, 4), 1) << "outside a pass the lines are asked";
    hold_coverage_rows(1);
    second->call_type = 0;
    EXPECT_EQ(coverage_dots(e.d, dots, 4), 0) << "a new pass asks again";
    hold_coverage_rows(0);
}

// A row that starts before 05:00 stands for the small hours after its day:
// the night line of that day covers it, and a row of a whole day is not
// covered by nobody. A row that ends before noon on its own day is covered
// by the night line of the day before.
TEST(CoverageRows, RowsOfTheSmallHoursAndOfTheEarlyMorning) {
    cover_env e = cover_setup();
    fx::set_day(e.c.med_call, e.d, 0);
    struct {
        const char *name;
        int row_start, row_end, night_end, night_day; // night_day: 0 day d, -1 the day before
        int state;
    } cases[] = {
        {"02:00-08:00, night of the day", 8, 32, 32, 0, CV_COVERED},
        {"02:00-08:00, night of the day before", 8, 32, 32, -1, CV_UNCOVERED},
        {"00:00-00:00, night of the day", 0, 0, 32, 0, CV_PARTLY},
        {"00:00-00:00, nobody", 0, 0, 32, 99, CV_UNCOVERED},
        {"04:00-03:00, nobody", 16, 12, 32, 99, CV_UNCOVERED},
        {"06:00-11:00, night of the day before", 24, 44, 48, -1, CV_COVERED},
        {"06:00-11:00, night of the day", 24, 44, 48, 0, CV_UNCOVERED},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.name);
        ex::times(e.row, k.row_start, k.row_end);
        e.row->call_type = COVERAGE_ROW;
        ex::times(e.c.med_night, 80, k.night_end); // from 20:00
        fx::set_day(e.c.med_night, e.d - 1, 0);
        fx::set_day(e.c.med_night, e.d, 0);
        if (k.night_day != 99) fx::set_day(e.c.med_night, e.d + k.night_day, e.c.cy->id);
        EXPECT_EQ(coverage_state_of(e.row, e.d), k.state);
    }
    // A row of nearly a whole day from the small hours runs to its own end.
    ex::times(e.row, 16, 12);
    e.row->call_type = COVERAGE_ROW;
    fx::set_day(e.c.med_night, e.d, 0);
    coverage_run_rec runs[4];
    ASSERT_EQ(coverage_bar(e.row, e.d, runs, 4), 1);
    EXPECT_STREQ(runs[0].tip, "Uncovered, 4a-3a");
}

} // namespace

namespace {

// ---- Split days: spans, takeovers and their text ----

TEST(SplitEdit, PartnersTakeoversSwapsAndTheThirdPart) {
    fx::call_set c = fx::small_call();
    service_rec *l = c.med_night;
    ex::times(l, 80, 32); // 20:00-08:00
    int d = 5;
    EXPECT_EQ(split_set_person(l, d, c.bo->id, 0), -1); // nobody on the day yet
    fx::set_day(l, d, c.ann->id);
    EXPECT_EQ(split_set_person(l, d, c.bo->id, 1), -1); // no third part before a split
    EXPECT_EQ(split_set_person(l, d, c.bo->id, 0), 1);
    EXPECT_EQ(split_time_of(l, d), 8); // the middle of 20:00-08:00 is 02:00
    // Takeovers stay within the span, in the shift's order.
    struct {
        int asked, stored;
    } times[] = {{84, 84}, {4, 4}, {32, 32}, {40, 32}, {70, 80}, {95, 95}};
    for (auto &k : times) {
        split_set_time(l, d, k.asked, 0);
        EXPECT_EQ(split_time_of(l, d), k.stored) << k.asked;
    }
    EXPECT_EQ(split_set_time(l, d, 95, 0), 0); // unchanged
    split_set_time(l, d, 0, 0);                // midnight
    // Another partner keeps the time.
    split_set_person(l, d, c.cy->id, 0);
    EXPECT_EQ(l->spid[d], c.cy->id);
    EXPECT_EQ(split_time_of(l, d), 0);
    int s, e, real_end;
    EXPECT_EQ(split_part_span(l, d, 1, &s, &e, &real_end), 2); // overnight
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 32);
    // A third person from 04:00: the first takeover's range ends there.
    EXPECT_EQ(split_set_person(l, d, c.di->id, 1), 1);
    EXPECT_EQ(l->twtm[d], 16); // the middle of 00:00-08:00
    split_part_span(l, d, 0, &s, &e, &real_end);
    EXPECT_EQ(s, 80);
    EXPECT_EQ(e, 16);
    EXPECT_EQ(real_end, 32);
    char tip[200];
    split_tip_text(l, d, tip, sizeof tip);
    EXPECT_STREQ(tip, "Three-way split: \r08:00 pm - 12:00 am: Ann Lee\r12:00 am - 04:00 am: Cy Diaz"
                      "\r04:00 am - 08:00 am: Di Eng");
    // Swaps: partner and third, then first and partner.
    EXPECT_EQ(split_swap(l, d, 1), 1);
    EXPECT_EQ(l->spid[d], c.di->id);
    EXPECT_EQ(l->twsi[d], c.cy->id);
    EXPECT_EQ(split_swap(l, d, 0), 1);
    EXPECT_EQ(l->days->v[d], c.di->id);
    EXPECT_EQ(l->spid[d], c.ann->id);
    // Removing the third part leaves a split of two; removing the partner
    // ends the split.
    EXPECT_EQ(split_set_person(l, d, 0, 1), 1);
    EXPECT_EQ(split_third_id(l, d), 0);
    EXPECT_EQ(split_time_of(l, d), 0);
    split_tip_text(l, d, tip, sizeof tip);
    EXPECT_STREQ(tip, "Split shift: \r08:00 pm - 12:00 am: Di Eng\r12:00 am - 08:00 am: Ann Lee");
    EXPECT_EQ(split_set_person(l, d, 0, 0), 1);
    EXPECT_EQ(split_time_of(l, d), -1);
    EXPECT_EQ(split_tip_text(l, d, tip, sizeof tip), 0);
}

TEST(SplitEdit, QuestionsOfThePaintersAndTheReader) {
    fx::call_set c = fx::small_call();
    service_rec *l = c.med_night;
    ex::times(l, 80, 32);
    int d = day_index(day_number(6, 1, 2025)), jd = day_of_index(d);
    fx::set_day(l, d, c.ann->id);
    split_set_person(l, d, c.bo->id, 0);
    fx::show(c.calls);
    EXPECT_EQ(is_split_cell(l, d), 1);
    EXPECT_EQ(split_partner_on(l, jd), c.bo);
    EXPECT_EQ(split_third_on(l, jd), nullptr);
    weekday_masked = 1; // week columns of masked rows show no partner
    EXPECT_EQ(split_partner_on(l, jd), nullptr);
    weekday_masked = 0;
    char t[40];
    shift_time_text(l, d, t, sizeof t);
    EXPECT_STREQ(t, "8p-8a");
    // Read back: a partner who is the day's own person is dropped.
    int person, partner;
    split_cell_read(l, d, &person, &partner);
    EXPECT_EQ(person, c.ann->id);
    EXPECT_EQ(partner, c.bo->id);
    l->spid[d] = (int16_t)c.ann->id;
    split_cell_read(l, d, &person, &partner);
    EXPECT_EQ(partner, 0);
    EXPECT_EQ(split_time_of(l, d), -1);
}

TEST(SplitEdit, CallSpanOfBlockScheduleLines) {
    fx::block_schedule(2025);
    service_rec *call = fx::service("Night call");
    call->call_type = 1; // a call service
    service_rec *l = fx::line("Night", call);
    l->shift_start = 68; // 17:00
    l->shift_end = 32;
    // Weekdays 14.0 hours, weekends 24.0: the weekend shift of a late start
    // begins where the weekday duty ends.
    call->whrs[0] = 1;
    call->whrs[1] = 1;
    call->whrs[2] = 140;
    call->whrs[3] = 0;
    call->whrs[4] = 240;
    int sat = day_index(day_number(5, 7, 2025)), mon = day_index(day_number(7, 7, 2025));
    struct {
        int index, start, end;
    } cases[] = {
        {mon, 68, (68 + 56) % 96},
        {sat, (68 + 56) % 96, ((68 + 56) % 96 + 96) % 96},
    };
    for (auto &k : cases) {
        int s = -1, e = -1;
        EXPECT_EQ(call_line_span(l, k.index, &s, &e), 1);
        EXPECT_EQ(s, k.start) << k.index;
        EXPECT_EQ(e, k.end) << k.index;
    }
}

} // namespace
