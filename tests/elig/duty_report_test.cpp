// The duty-hour report: the window of report weeks by period and weekday,
// the rest test of the day after a call, and the week cells' markers and
// hover texts on a recording target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elig_fixture.h"
#include "platform/dc.h"
#include "record_target.h"
#include "rules/duty_box.h"
#include "views/draw.h"
#include "views/duty_marks.h"

namespace {

TEST(DutyWindow, PeriodPartAndWeekStart) {
    fx::block_set b = fx::small_block();
    b.page1->jd = day_number(1, 7, 2025), b.page1->ndays = 365; // to Tue 30 June 2026
    b.page2->jd = day_number(8, 7, 2025), b.page2->ndays = 300;
    // The boundaries, each moved to its duty week: Tue 1 Jul back to Sun
    // 29 Jun; Wed 1 Oct on to Sun 5 Oct; Thu 1 Jan on to Sun 4 Jan; Wed 1 Apr
    // on to Sun 5 Apr; Tue 30 Jun back to Sun 28 Jun.
    int jun29 = day_number(29, 6, 2025), oct5 = day_number(5, 10, 2025), jan4 = day_number(4, 1, 2026),
        apr5 = day_number(5, 4, 2026), jun28 = day_number(28, 6, 2026);
    struct {
        const char *what;
        int period, part, start_day;
        int first, last, period_after, part_after;
    } cases[] = {
        {"first quarter", 0, 0, 0, jun29, oct5, 0, 0},
        {"last quarter", 0, 3, 0, apr5, jun28, 0, 3},
        {"second half", 1, 1, 0, jan4, jun28, 1, 1},
        {"a half past the end moves back", 1, 5, 0, jan4, jun28, 1, 1},
        {"the full year starts at the start", 2, 3, 0, jun29, jun28, 2, 0},
        {"a period out of range is the full year", 7, 0, 0, jun29, jun28, 2, 0},
        {"weeks begin on Monday", 0, 1, 1, oct5 + 1, jan4 + 1, 0, 1},
        {"a weekday out of range is Sunday", 0, 1, 9, oct5, jan4, 0, 1},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        stats_period = k.period, stats_period_part = k.part, duty_week_start_day = k.start_day;
        compute_duty_hours();
        EXPECT_EQ(duty_week_first, k.first);
        EXPECT_EQ(duty_week_last, k.last);
        EXPECT_EQ(stats_period, k.period_after);
        EXPECT_EQ(stats_period_part, k.part_after);
    }
    stats_period = 2, stats_period_part = 0, duty_week_start_day = 0;
}

TEST(DutyWindow, WithoutBlockPagesTheScheduleDays) {
    fx::block_set b = fx::small_block();
    b.page1->ndays = b.page2->ndays = 0;
    stats_period = 2, stats_period_part = 0, duty_week_start_day = 0;
    set_duty_window();
    EXPECT_LE(duty_week_first, sched_first_jd + 4);
    EXPECT_GE(duty_week_first, sched_first_jd - 2);
    EXPECT_LE(duty_week_last, sched_last_jd + 4);
    EXPECT_GE(duty_week_last, sched_last_jd - 2);
    EXPECT_EQ(weekday_plain(duty_week_first), 0);
}

TEST(DutyRest, CallLinesThatWorkAfterCall) {
    fx::call_set c = fx::small_call();
    c.med->call_type = 1;          // a call service
    c.surg->call_type = -1;        // a shift service
    ex::times(c.med_call, 68, 32); // 17:00 to 08:00
    ex::times(c.surg_call, 28, 60);
    service_rec *clinic_svc = fx::service("Clinic");
    clinic_svc->shift_start = 28; // 07:00, before the call's end
    service_rec *late_svc = fx::service("Late clinic");
    late_svc->shift_start = 40; // 10:00
    int day = 20;
    compute_duty_hours();
    fx::set_day(c.med_call, day, c.ann->id);
    fx::set_day(c.surg_call, day, c.bo->id);
    EXPECT_EQ(duty_rest_ok(c.ann, day, nullptr, nullptr, nullptr), 0); // works after call
    EXPECT_EQ(duty_rest_ok(c.bo, day, nullptr, nullptr, nullptr), 1);  // a shift line is no call
    EXPECT_EQ(duty_rest_ok(c.cy, day, nullptr, nullptr, nullptr), 1);
    // "Have the day off" after Med call.
    int16_t off[4] = {-2, 120, 0, 240};
    store_duty_hours(c.med, 1, off);
    EXPECT_EQ(duty_rest_ok(c.ann, day, nullptr, nullptr, nullptr), 1);
    // The next day's service starting before the call ends leaves too little rest.
    EXPECT_EQ(duty_rest_ok(c.cy, day, c.med_call, clinic_svc, nullptr), 0);
    EXPECT_EQ(duty_rest_ok(c.cy, day, c.med_call, late_svc, nullptr), 1);
    EXPECT_EQ(duty_rest_ok(nullptr, day, nullptr, nullptr, nullptr), 1);
}

// The next day's service is set against the call's end as a time of the
// next morning, whether the end is written past midnight (over 24:00) or
// at or before the start; a call over by its own evening leaves rest.
TEST(DutyRest, TheCallsEndIsReadOnTheNextMorning) {
    fx::call_set c = fx::small_call();
    c.med->call_type = 1;
    service_rec *early = fx::service("Early clinic"), *late = fx::service("Late clinic");
    early->shift_start = 20; // 05:00
    late->shift_start = 28;  // 07:00
    struct {
        int start, end;
        int early_ok, late_ok;
    } cases[] = {
        {72, 120, 0, 1}, // 18:00 to 06:00 written past midnight
        {72, 24, 0, 1},  // 18:00 to 06:00 written as the morning's time
        {52, 88, 1, 1},  // 13:00 to 22:00: over the same evening
    };
    for (const auto &k : cases) {
        ex::times(c.med_call, k.start, k.end);
        EXPECT_EQ(duty_rest_ok(c.cy, 20, c.med_call, early, nullptr), k.early_ok) << k.start << "-" << k.end;
        EXPECT_EQ(duty_rest_ok(c.cy, 20, c.med_call, late, nullptr), k.late_ok) << k.start << "-" << k.end;
    }
}

struct DutyMarks : ::testing::Test {
    dc_rec *dc = nullptr;
    fx::block_set b;
    void SetUp() override {
        b = fx::small_block();
        duty_week_first = day_number(5, 1, 2025); // a Sunday
        duty_report_rule = 1;
        dc = begin_record_target(300, 100);
    }
    void TearDown() override {
        end_record_target(dc);
        duty_report_rule = 1;
        clear_schedule();
    }
    // Week w of a person as the duty-hour tally leaves it.
    static void week(staff_rec *s, int w, int hours, int calls, int off) {
        s->tally.cols[w] = hours;
        s->xc_block_svc2[w] = (int16_t)calls;
        s->xc_block_split[w] = (uint8_t)off;
    }
    // Weeks from..from+3 of a person.
    static void weeks(staff_rec *s, int from, std::vector<int> hours, std::vector<int> calls,
                      std::vector<int> off) {
        for (int i = 0; i < 4; i++) week(s, from + i, hours[i], calls[i], off[i]);
    }
    int count(const char *prefix) { return record_count(dc, prefix); }
    std::vector<std::string> hover_texts() { return hotspot_texts(); }
};

const rect_rec CELL = {20, 10, 79, 33};

TEST_F(DutyMarks, MarkersTextsAndTheShadeOfTheChosenRule) {
    weeks(b.ann, 1, {80, 80, 80, 81}, {2, 2, 2, 2}, {1, 1, 0, 1});
    EXPECT_EQ(duty_hour_flags(b.ann, 1, &CELL), 1 << DR_HOURS | 1 << DR_DAYS_OFF);
    EXPECT_EQ(count("fill_rgn"), 2);              // one arrow per rule
    EXPECT_EQ(count("rectangle 21 11 79 33"), 1); // the days-off rule is shown: its shade inset by 1
    std::vector<std::string> t = hover_texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], "This and next 3 weeks\raverage over 80 hrs/wk");
    EXPECT_EQ(t[1], "Only 3 days off in 4 weeks, 1/5 - 2/1.\rMust have min of 4 days off in a 4-week span.");
    // The hover regions lie inside the cell, apart.
    const hotspot_rec *h0 = (const hotspot_rec *)first_obj(OBJ_HOTSPOT);
    const hotspot_rec *h1 = (const hotspot_rec *)h0->next;
    EXPECT_TRUE(h0->left >= CELL.left && h0->right <= CELL.right + 1 && h0->top >= CELL.top - 1);
    EXPECT_LT(h1->right, h0->left); // the days-off arrow on the left, the hours arrow on the right
}

TEST_F(DutyMarks, AWeekReadsItselfAndTheNextThree) {
    weeks(b.ann, 1, {80, 80, 80, 80}, {3, 3, 3, 0}, {2, 2, 2, 2});
    week(b.ann, 5, 80, 4, 2);
    duty_report_rule = 2;
    EXPECT_EQ(duty_hour_flags(b.ann, 1, &CELL), 0); // 9 call nights, 8 days off
    EXPECT_EQ(count("fill_rgn") + count("rectangle"), 0);
    EXPECT_TRUE(hover_texts().empty());
    // Weeks 2-5: 10 call nights; the texts date the window from week 2.
    EXPECT_EQ(duty_hour_flags(b.ann, 2, &CELL), 1 << DR_CALLS);
    EXPECT_EQ(count("rectangle 21 11 79 33"), 1);
    ASSERT_EQ(hover_texts().size(), 1u);
    EXPECT_EQ(hover_texts()[0], "10 call nights in 4 weeks, 1/12 - 2/8.\rMax is 9 (Q3 over 24 days).");
}

TEST_F(DutyMarks, DayRulesListTheirDaysAndNoPersonDrawsNothing) {
    weeks(b.ann, 1, {40, 40, 40, 40}, {0, 0, 0, 0}, {2, 2, 2, 2});
    b.ann->block_split[1] = 1 << 6;         // over 30 hours in house on Saturday
    b.ann->block_svc2[1] = 1 << 1 | 1 << 2; // under 10 hours rest on Monday and Tuesday
    EXPECT_EQ(duty_hour_flags(b.ann, 1, &CELL), 1 << DR_LONG | 1 << DR_REST);
    EXPECT_EQ(count("fill_rgn"), 2);
    EXPECT_EQ(count("rectangle"), 0); // the report shows the days-off rule
    std::vector<std::string> t = hover_texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], "Inhouse > 30 hours on\rSat 1/11");
    EXPECT_EQ(t[1], "Under 10 hours rest on\rMon 1/6, Tue 1/7");
    EXPECT_EQ(duty_hour_flags(nullptr, 1, &CELL), 0);
    EXPECT_EQ(duty_hour_flags(b.ann, 0, &CELL), 0);
}

TEST_F(DutyMarks, TheEndMarkAfterTheLastWeekKeepsLateWeeksClear) {
    // Two weeks of the window, each with one day off, then the end mark.
    week(b.ann, 1, 50, 0, 1);
    week(b.ann, 2, 50, 0, 1);
    week(b.ann, 3, 0, 0, 4);
    EXPECT_EQ(duty_hour_flags(b.ann, 1, &CELL), 0); // 1 + 1 + 4 + 0 days off
    EXPECT_EQ(duty_hour_flags(b.ann, 2, &CELL), 0);
    week(b.ann, 3, 0, 0, 0); // without the mark the same weeks read as too few days off
    EXPECT_EQ(duty_hour_flags(b.ann, 2, &CELL), 1 << DR_DAYS_OFF);
    EXPECT_EQ(duty_hour_flags(b.ann, MAX_BLOCKS, &CELL), 1 << DR_DAYS_OFF); // past the arrays: empty weeks
}

} // namespace
