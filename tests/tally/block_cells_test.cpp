// Block-view cells from a person's days, the staff listed on a service's
// day, and the weekly duty-hour tally that the duty rules judge.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "model/view_flags.h"
#include "rules/duty_hours.h"
#include "shell/settings.h"
#include "tally/block_cells.h"
#include "tally/compute.h"
#include "tally/duty_tally.h"

namespace {

struct BlockCells : ::testing::Test {
    void TearDown() override {
        seven_day_split = 0;
        clear_schedule();
    }
};

// Runs of (value, days) from day index 10 on.
using runs = std::vector<std::pair<int, int>>;

TEST_F(BlockCells, AColumnIsOneServiceASplitAtItsHalfOrAMix) {
    struct {
        const char *name;
        int per_col, seven;
        runs days;
        int main, second, split;
    } cases[] = {
        {"one service", 28, 0, {{1, 28}}, 1, 0, CELL_ONE},
        {"no service", 28, 0, {{0, 28}}, 0, 0, CELL_ONE},
        {"one service and free days", 28, 0, {{1, 20}, {0, 8}}, 1, 0, CELL_ONE},
        {"two services split at the half", 28, 0, {{1, 14}, {2, 14}}, 1, 2, CELL_SPLIT},
        {"two services not at the half", 28, 0, {{1, 13}, {2, 15}}, 2, 1, CELL_MIXED},
        {"three services: the most frequent first", 28, 0, {{3, 6}, {1, 12}, {2, 10}}, 1, 2, CELL_MIXED},
        {"equal others: the last of them second", 28, 0, {{1, 10}, {2, 9}, {3, 9}}, 1, 3, CELL_MIXED},
        {"a week of 4 and 3 days", 7, 0, {{1, 4}, {2, 3}}, 1, 2, CELL_MIXED},
        {"a week of 4 and 3 days, seven-day split", 7, 1, {{1, 4}, {2, 3}}, 1, 2, CELL_SPLIT},
        {"a week of 3 and 4 days, seven-day split", 7, 1, {{1, 3}, {2, 4}}, 2, 1, CELL_MIXED},
    };
    for (auto &c : cases) {
        int16_t days[DAY_ARRAY_LEN] = {0};
        int at = 10;
        for (auto &r : c.days)
            for (int k = 0; k < r.second; k++) days[at++] = (int16_t)r.first;
        int16_t main[MAX_BLOCKS] = {0}, second[MAX_BLOCKS] = {0};
        uint8_t split[MAX_BLOCKS] = {0};
        seven_day_split = (unsigned char)c.seven;
        EXPECT_EQ(count_row_cells(days, 10, c.per_col, c.per_col, main, second, split, 1, 325, nullptr, 0), 1)
            << c.name;
        EXPECT_EQ(main[1], c.main) << c.name;
        EXPECT_EQ(second[1], c.second) << c.name;
        EXPECT_EQ(split[1], c.split) << c.name;
    }
}

TEST_F(BlockCells, ColumnsStopAtTheirLimitAndTheLastDay) {
    int16_t days[DAY_ARRAY_LEN] = {0};
    int16_t main[MAX_BLOCKS] = {0}, second[MAX_BLOCKS] = {0};
    uint8_t split[MAX_BLOCKS] = {0};
    EXPECT_EQ(count_row_cells(days, 1, 70, 7, main, second, split, 1, 4, nullptr, 0), 4);
    EXPECT_EQ(count_row_cells(days, DAY_LAST_INDEX - 20, 70, 7, main, second, split, 1, 325, nullptr, 0), 3);
}

TEST_F(BlockCells, APageInFourWeekColumnsShowsEachPersonsCellsAndListsItsStaff) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = 3; // four weeks
    fx::show(b.page1);
    int first = day_index(b.page1->jd);
    for (int i = 0; i < 28; i++) {
        fx::set_day(b.ann, first + i, i < 14 ? b.icu->id : b.wards->id);
        fx::set_day(b.bo, first + i, i < 10 ? b.icu->id : i < 19 ? b.wards->id : b.clinic->id);
    }
    compute_tallies(cpg->col_unit);
    EXPECT_EQ(b.ann->block_split[1], CELL_SPLIT);
    EXPECT_EQ(b.ann->block_svc[1], b.icu->id);
    EXPECT_EQ(b.ann->block_svc2[1], b.wards->id);
    EXPECT_EQ(b.bo->block_split[1], CELL_MIXED);
    EXPECT_EQ(b.bo->block_svc[1], b.icu->id);
    // Who is on Wards in the first column: Ann's second half, Bo in a mix.
    staff_rec *who[STAFF_LIST_MAX + 1];
    int codes[STAFF_LIST_MAX + 1];
    ASSERT_EQ(staff_on_service_day(b.wards, 1, who, codes), 2);
    EXPECT_EQ(who[0], b.ann);
    EXPECT_EQ(codes[0], 2);
    EXPECT_EQ(who[1], b.bo);
    EXPECT_EQ(codes[1], 3);
    EXPECT_EQ(who[2], nullptr);
    EXPECT_EQ(nth_staff_on_day(b.wards, 1, 1), b.bo->id);
    EXPECT_EQ(nth_staff_on_day(b.wards, 1, 2), 0);
}

// With cross-cover display on, a person's cross-cover layer lists the
// person too: bit 4 its main value, bit 8 its second, both for a column of
// one service.
TEST_F(BlockCells, ACrossCoverColumnListsThePersonByItsParts) {
    struct {
        const char *name;
        int xc_first, xc_second;  // Bo's cross-cover: the first 14 days, the last 14
        int icu_code, wards_code; // Bo's codes on ICU and on Wards, -1 not listed
    } cases[] = {
        {"ICU all four weeks", 1, 1, 3 | 4 | 8, 3},
        {"ICU, then Wards", 1, 2, 3 | 4, 3 | 8},
        {"none", 0, 0, 3, 3},
    };
    uint8_t xcov = settings.xcov_markers_t;
    settings.xcov_markers_t = 1;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::block_set b = fx::small_block();
        b.page1->col_unit = 3; // four weeks
        fx::show(b.page1);
        int first = day_index(b.page1->jd);
        int ids[3] = {0, b.icu->id, b.wards->id};
        b.bo->xc_days = new_day_array(b.bo->id);
        for (int i = 0; i < 28; i++) {
            fx::set_day(b.bo, first + i, i < 10 ? b.icu->id : i < 19 ? b.wards->id : b.clinic->id);
            b.bo->xc_days->v[first + i] = (int16_t)ids[i < 14 ? k.xc_first : k.xc_second];
        }
        compute_tallies(cpg->col_unit);
        auto code_of = [&](service_rec *svc) {
            staff_rec *who[STAFF_LIST_MAX + 1];
            int codes[STAFF_LIST_MAX + 1];
            int n = staff_on_service_day(svc, 1, who, codes);
            for (int j = 0; j < n; j++)
                if (who[j] == b.bo) return codes[j];
            return -1;
        };
        EXPECT_EQ(code_of(b.icu), k.icu_code);
        EXPECT_EQ(code_of(b.wards), k.wards_code);
    }
    settings.xcov_markers_t = xcov;
}

TEST_F(BlockCells, APageSetToBiniKeepsItOnlyWhileAFifthOfItsCellsAreFilled) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = 3; // four weeks
    b.page1->bini = 1;
    fx::show(b.page1);
    int first = day_index(b.page1->jd);
    int cells = 2 * cpg->cols; // Ann's and Bo's columns
    // Ann's first columns filled, up to a fifth of the cells: the setting stays.
    int fifth = cells / 5;
    for (int i = 0; i < 28 * fifth; i++) fx::set_day(b.ann, first + i, b.icu->id);
    compute_tallies(cpg->col_unit);
    EXPECT_EQ(b.page1->bini, 1) << fifth << " of " << cells;
    // One column more: past a fifth, it is turned off.
    for (int i = 0; i < 28 * (fifth + 1); i++) fx::set_day(b.ann, first + i, b.icu->id);
    compute_tallies(cpg->col_unit);
    EXPECT_EQ(b.page1->bini, 0);
}

// A resident on Wards (five 8-hour weekdays) for four weeks from a Sunday;
// with a call line every weekday (12 more hours, work after call).
struct DutyTally : BlockCells {
    fx::block_set b;
    service_rec *calls = nullptr, *call_line = nullptr;
    int first = 0;
    void build(bool with_calls) {
        b = fx::small_block();
        fx::show(b.page1);
        duty_week_start_day = 0;
        first = day_index(day_number(3, 8, 2025)); // a Sunday
        calls = fx::service("Night call");
        calls->call_type = 1;
        call_line = fx::line("Night call", calls);
        for (int i = 0; i < 28; i++) {
            fx::set_day(b.ann, first + i, b.wards->id);
            int wd = weekday_plain(day_of_index(first + i));
            if (with_calls && wd >= 1 && wd <= 5) fx::set_day(call_line, first + i, b.ann->id);
        }
        compute_duty_hours();
        duty_week_first = day_of_index(first);
    }
};

TEST_F(DutyTally, WeeksOfPlainWorkBreakNoRule) {
    build(false);
    EXPECT_GE(tally_duty_hours(b.ann, first, first + 27), 4);
    duty_week_rec w[4];
    duty_weeks_from(b.ann, 1, w, 4);
    for (auto &k : w) {
        EXPECT_EQ(k.hours, 40);
        EXPECT_EQ(k.days_off, 2);
        EXPECT_EQ(k.call_nights, 0);
    }
    EXPECT_EQ(duty_rules_broken(w, 4), 0);
}

TEST_F(DutyTally, WeekdayCallsBreakTheHoursCallsAndRestRules) {
    build(true);
    tally_duty_hours(b.ann, first, first + 27);
    duty_week_rec w[4];
    duty_weeks_from(b.ann, 1, w, 4);
    EXPECT_GT(w[0].hours, 80);
    EXPECT_EQ(w[0].call_nights, 5);
    EXPECT_EQ(w[0].days_off, 2);
    EXPECT_NE(w[0].rest_mask, 0); // a 7:00 start 4 hours after a call ended
    EXPECT_EQ(duty_rules_broken(w, 4), 1 << DR_HOURS | 1 << DR_CALLS | 1 << DR_REST);
}

// Ann on one 17:00 to 08:00 call on the day `day` after the first, with
// the call's "after a call" setting and its weekday duty tenths; her first
// weeks' figures into w.
void one_call_weeks(DutyTally &t, int day, int after, int tenths, duty_week_rec *w, int n) {
    t.call_line->shift_start = 68;
    t.call_line->shift_end = 32;
    fx::set_day(t.call_line, t.first + day, t.b.ann->id);
    int16_t v[DUTY_VALUES] = {(int16_t)after, (int16_t)tenths, 0, 240};
    store_duty_hours(t.calls, 1, v);
    compute_duty_hours();
    duty_week_first = day_of_index(t.first);
    tally_duty_hours(t.b.ann, t.first, t.first + 27);
    duty_weeks_from(t.b.ann, 1, w, n);
}

// The day after one Wednesday home call (17:00 to 08:00, 2.0 hours of
// duty, so that the day's own hours never run into the night), as the
// call's "after a call" setting and the next day's start decide it.
TEST_F(DutyTally, TheDayAfterACallFollowsItsAfterCallSetting) {
    const int thu = 1 << 4;
    struct {
        const char *name;
        int after;      // the call's setting: 1 "Work", -2 "Have the day off"
        int wards_from; // Wards' start, quarter hours
        int hours, days_off, rest_mask, calls;
    } cases[] = {
        // Worked after call: Thursday counts, and is short of rest.
        {"work after call", 1, 28, 42, 2, thu, 1},
        // Home after call: Thursday is a day off, its 8 hours gone; such a
        // call is no counted call night.
        {"day off after call", -2, 40, 34, 3, 0, 0},
        // Home after call, but Thursday's service begins at 7:00, before the
        // call ends at 8:00: the day stays worked and short of rest.
        {"service begins before the call ends", -2, 28, 42, 2, thu, 0},
    };
    for (const auto &c : cases) {
        build(false);
        b.wards->shift_start = c.wards_from;
        duty_week_rec w[2];
        one_call_weeks(*this, 3, c.after, 20, w, 2); // Wednesday
        EXPECT_EQ(w[0].hours, c.hours) << c.name;
        EXPECT_EQ(w[0].days_off, c.days_off) << c.name;
        EXPECT_EQ(w[0].rest_mask, c.rest_mask) << c.name;
        EXPECT_EQ(w[0].call_nights, c.calls) << c.name;
        EXPECT_EQ(w[1].days_off, 2) << c.name << ": the next week is as usual";
        EXPECT_EQ(w[1].rest_mask, 0) << c.name;
        clear_schedule();
    }
}

// A weekend day after a "day off" call is a day off even where the service
// works weekends; without the setting it is worked.
TEST_F(DutyTally, AWeekendDayAfterADayOffCallIsOff) {
    for (int after : {1, -2}) {
        build(false);
        int16_t wards[DUTY_VALUES] = {5, 80, 2, 80}; // both weekend days, 4.0 hours each
        ASSERT_GE(store_duty_hours(b.wards, DUTY_KEY_ALL, wards), 0);
        duty_week_rec w[1];
        one_call_weeks(*this, 5, after, 120, w, 1); // Friday
        EXPECT_EQ(w[0].days_off, after < 0 ? 1 : 0) << after;
        clear_schedule();
    }
}

} // namespace
