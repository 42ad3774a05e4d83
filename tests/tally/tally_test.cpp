// The tally engine over a month of a call schedule: every person's columns
// 1-16 by day of week under the options that change a count, the
// by-service columns, one person's recount and the window's repairs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixture.h"
#include "model/holidays.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/person_count.h"
#include "tally/tally_hooks.h"
#include "tally/tally_ranges.h"

namespace {

// The options a case turns on; everything else is off.
struct options {
    // A case names just the options it needs, as in {.fri = 1}; the initialisers leave the others
    // at 0 for use() to copy into the settings.
    int each = 0, fri = 0, next_day = 0, splits_full = 0, hol_each = 0;
};

// Saves the global settings before each test and puts them back afterwards, so a test may change
// them freely. The span mode lives outside that record and is reset by hand, otherwise a custom
// range would carry over into the next test.
struct Tallies : ::testing::Test {
    settings_rec saved;
    void SetUp() override { saved = settings; }
    void TearDown() override {
        settings = saved;
        tally_span_mode = 0;
        clear_schedule();
    }
    // Writes every option in both directions, so nothing from an earlier case in the same loop
    // survives. It also sets the tally kind to by-day, so a test that wants another kind must set
    // it after this call.
    static void use(const options &o) {
        settings.tally_each_separately = (uint8_t)o.each;
        settings.holidays_each_separately = (uint8_t)o.hol_each;
        settings.fri_to_weekend = (uint8_t)o.fri;
        // The time is held 10 above its count of quarter hours: 80 quarters are 20 hours.
        settings.fri_end_time = 10 + 80; // 20:00
        settings.nights_next_day = (uint8_t)o.next_day;
        settings.splits_full = (uint8_t)o.splits_full;
        settings.sun_to_weekday = 0;
        settings.weekend_fri_sat = 0;
        settings.holidays_excluded = settings.nights_excluded = 0;
        settings.weighted_tallies = 0;
        settings.tally_vac_credit = 0;
        settings.all_staff_view = 0;
        settings.tally_kind = TK_BY_DAY;
    }
    // Columns are numbered from 1, so the copy starts at cols + 1 and element 0 of the result is
    // column 1.
    static std::vector<int> cols(const staff_rec *p, int n = 16) {
        return std::vector<int>(p->tally.cols + 1, p->tally.cols + 1 + n);
    }
};

// Columns: Sun Mon Tue Wed Thu Fri Sat, Total Wkdy Wknd Holid Hours Nights
// Wkends Points, away points. Hours in quarter hours.
using row = std::vector<int>;

TEST_F(Tallies, ByDayColumnsFollowTheOptions) {
    struct {
        const char *name;
        options opt;
        bool split;
        // Ann's first row, traced: the weekday columns add up to 5 calls, split into 3 weekday and
        // 2 weekend, and 248 quarter hours are 62 hours. Counted separately, her Thursday becomes
        // 2, the total 6 and the weekday count 4, while the hours stay at 248. With the late
        // Friday rule one call moves across, giving 2 and 3 with the total still 5.
        row ann, bo, cy, di;
    } cases[] = {
        {"all assignments of a day as one call",
         {},
         false,
         {0, 1, 0, 1, 1, 1, 1, 5, 3, 2, 1, 248, 1, 2, 9, 0},
         {0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 40, 0, 0, 1, 0},
         {0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 40, 0, 0, 1, 0},
         {1, 0, 0, 0, 0, 0, 1, 2, 0, 2, 0, 80, 0, 1, 4, 0}},
        {"each assignment separately",
         {.each = 1},
         false,
         {0, 1, 0, 1, 2, 1, 1, 6, 4, 2, 1, 248, 1, 2, 9, 0},
         {0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 40, 0, 0, 1, 0},
         {0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 40, 0, 0, 1, 0},
         {1, 0, 0, 0, 0, 0, 1, 2, 0, 2, 0, 80, 0, 1, 4, 0}},
        {"a late Friday night joins the weekend",
         {.fri = 1},
         false,
         {0, 1, 0, 1, 1, 1, 1, 5, 2, 3, 1, 248, 1, 2, 9, 0},
         {0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 40, 0, 0, 1, 0},
         {0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 40, 0, 0, 1, 0},
         {1, 0, 0, 0, 0, 0, 1, 2, 0, 2, 0, 80, 0, 1, 4, 0}},
        {"a night counted toward the next day never moves",
         {.fri = 1, .next_day = 1},
         false,
         {0, 1, 0, 1, 1, 0, 1, 4, 2, 2, 1, 248, 1, 2, 9, 0},
         {0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 40, 0, 0, 1, 0},
         {0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 40, 0, 0, 1, 0},
         {1, 0, 0, 0, 0, 0, 1, 2, 0, 2, 0, 80, 0, 1, 4, 0}},
        {"split shifts count in tenths, a day at most 10 as one call",
         {},
         true,
         {0, 10, 0, 10, 10, 10, 10, 50, 30, 20, 10, 248, 1, 2, 90, 0},
         {0, 10, 0, 0, 0, 0, 0, 10, 10, 0, 0, 40, 0, 0, 10, 0},
         {0, 0, 0, 10, 5, 0, 0, 15, 15, 0, 0, 60, 0, 0, 15, 0},
         {10, 0, 0, 0, 5, 0, 10, 25, 5, 20, 0, 100, 0, 1, 45, 0}},
        {"split shifts, each assignment separately",
         {.each = 1},
         true,
         {0, 10, 0, 10, 20, 10, 10, 60, 40, 20, 10, 248, 1, 2, 90, 0},
         {0, 10, 0, 0, 0, 0, 0, 10, 10, 0, 0, 40, 0, 0, 10, 0},
         {0, 0, 0, 10, 5, 0, 0, 15, 15, 0, 0, 60, 0, 0, 15, 0},
         {10, 0, 0, 0, 5, 0, 10, 25, 5, 20, 0, 100, 0, 1, 45, 0}},
        {"split shifts as full assignments",
         {.splits_full = 1},
         true,
         {0, 1, 0, 1, 1, 1, 1, 5, 3, 2, 1, 248, 1, 2, 9, 0},
         {0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 40, 0, 0, 1, 0},
         {0, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 60, 0, 0, 2, 0},
         {1, 0, 0, 0, 1, 0, 1, 3, 1, 2, 0, 100, 0, 1, 5, 0}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since the counts are written into the staff records. With
        // split set, calls count in tenths but hours stay in quarter hours: Cy's extra half on
        // Thursday adds 5 to the total and 20, or 5 hours, to the hours.
        fx::call_month_set m = fx::call_month(c.split);
        use(c.opt);
        fx::show(m.all);
        ASSERT_TRUE(class_view);
        compute_tallies(cpg->col_unit);
        // The page shown is m.all, yet the tallies are taken from the call page.
        EXPECT_EQ(tally_page, m.calls);
        EXPECT_EQ(cols(m.ann), c.ann) << "Ann";
        EXPECT_EQ(cols(m.bo), c.bo) << "Bo";
        EXPECT_EQ(cols(m.cy), c.cy) << "Cy";
        EXPECT_EQ(cols(m.di), c.di) << "Di";
    }
}

TEST_F(Tallies, AMondayHolidayTalliedAsAWeekendCountsOnlyInTheWeekend) {
    struct {
        int kind;
        // Ann's five calls stay five in each case. Counting the Monday as a weekend moves one call
        // from the weekday column to the weekend column, 4 and 1 becoming 3 and 2, while the plain
        // holiday kind adds it to the holiday column instead.
        int wkdy, wknd, holid;
    } cases[] = {
        {HK_AS_WEEKEND, 3, 2, 1},
        {HK_HOLIDAY, 4, 1, 2},
        {HK_NO_TALLY, 4, 1, 1},
    };
    for (auto &c : cases) {
        fx::call_month_set m = fx::call_month();
        use({});
        // Slot 2 is the one the month already uses for the 20th, so this replaces that holiday's
        // kind and does not add a second holiday.
        fx::put_holiday(2, 20, c.kind);
        fx::show(m.all);
        compute_tallies(cpg->col_unit);
        EXPECT_EQ(m.ann->tally.cols[TC_WKDY], c.wkdy) << c.kind;
        EXPECT_EQ(m.ann->tally.cols[TC_WKND], c.wknd) << c.kind;
        EXPECT_EQ(m.ann->tally.cols[TC_HOLID], c.holid) << c.kind;
    }
}

// One person tallied again, as a list of people does item by item outside
// any tally run: a holiday added, given another kind or taken away since
// the last count changes the count.
TEST_F(Tallies, APersonTalliedAloneFollowsTheHolidays) {
    fx::call_month_set m = fx::call_month();
    use({});
    holiday_tab.begin[2] = 0; // the month has a holiday on the 20th: left out here
    fx::show(m.all);
    compute_tallies(cpg->col_unit);
    // Calls tally_person directly, with no new compute_tallies run in between, so holiday data
    // kept from the earlier run would show up as an unchanged count.
    auto count = [&] {
        tally_person(m.ann, 0, day_index(day_number(31, 1, 2025)));
        return row{m.ann->tally.cols[TC_WKDY], m.ann->tally.cols[TC_WKND], m.ann->tally.cols[TC_HOLID]};
    };
    // The steps below are differences from this baseline. The weekend kind, for example, takes one
    // from the weekday count and gives one to the weekend count.
    row none = count();
    const struct {
        int kind;
        int wkdy, wknd, holid; // against no holiday on the 20th
    } steps[] = {
        {HK_HOLIDAY, 0, 0, 1},
        {HK_AS_WEEKEND, -1, 1, 0},
        {HK_NO_TALLY, 0, 0, 0},
    };
    for (const auto &st : steps) {
        fx::put_holiday(2, 20, st.kind);
        EXPECT_EQ(count(), (row{none[0] + st.wkdy, none[1] + st.wknd, none[2] + st.holid})) << st.kind;
    }
    holiday_tab.begin[2] = 0;
    EXPECT_EQ(count(), none) << "the holiday taken away";
}

TEST_F(Tallies, ByServiceLinesTheirSumAwayColumnsAndDaysOff) {
    fx::call_month_set m = fx::call_month();
    use({});
    // Has to follow use(), which sets the kind back to by-day.
    settings.tally_kind = TK_BY_SERVICE;
    fx::show(m.all);
    compute_tallies(cpg->col_unit);
    // Med call, Med night, Surg call, their sum, Vacation, CME, "Total
    // Away", "PTO Credits", "Unav.".
    EXPECT_EQ(cols(m.ann, 9), (row{3, 1, 2, 6, 0, 0, 0, 0, 0}));
    // Bo has one Med call, so the sum of lines is 1; three Vacation days and one CME day make the
    // 4 in "Total Away".
    EXPECT_EQ(cols(m.bo, 9), (row{1, 0, 0, 1, 3, 1, 4, 1, 1}));
    EXPECT_EQ(cols(m.di, 9), (row{0, 0, 2, 2, 0, 0, 0, 0, 0}));
    // Three line columns, their sum and two away services fill columns 1 to 6, which puts the away
    // total at 7. The two columns after it are the credits and the days off.
    EXPECT_EQ(tally_away_col, 7);
    EXPECT_EQ(tally_pto_col, 8);
    EXPECT_EQ(tally_last_col, 9);
}

TEST_F(Tallies, ACombinedServiceAddsItsSecondLineToTheFirstLinesColumn) {
    fx::call_month_set m = fx::call_month();
    use({});
    settings.tally_kind = TK_BY_SERVICE;
    // Joins Medicine's two lines: Ann's 3 and 1 become 4, and the sum of 6 does not change.
    m.med->coty = 1;
    fx::show(m.all);
    compute_tallies(cpg->col_unit);
    // Medicine's two lines in one column, then Surg call and the sum.
    EXPECT_EQ(cols(m.ann, 3), (row{4, 2, 6}));
}

TEST_F(Tallies, VacationCreditAddsAFifthOfTheWeeklyTargetPerCreditDay) {
    // Bo's target is 160 hours over the 31 days of January; Vacation 13-15
    // and CME 27 are four weekdays away, 1, 15 and 20 January holidays.
    struct {
        const char *name;
        int holidays, seventh;
        // In quarter hours, with the fraction dropped. First case: 160 / 31 * 7 / 5 is about 7.226
        // hours a day, four days make 28.90, and (28.90 + 0.1) * 4 is about 116.01, so 116. The
        // second case comes to about 202.7 and still gives 202. Its 7 credit days are the four
        // days away plus the three holidays.
        int credit_days, credit_q;
    } cases[] = {
        {"a fifth of the week per weekday away", 0, 0, 4, 116},        // (160/31*7/5*4 + 0.1)*4
        {"holidays credited too", 1, 0, 7, 202},                       // (160/31*7/5*7 + 0.1)*4
        {"a seventh of the week, every day away counts", 0, 1, 4, 82}, // (160/31*4 + 0.1)*4
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        fx::call_month_set m = fx::call_month();
        use({});
        settings.tally_vac_credit = 1;
        settings.vac_credit_holidays = (uint8_t)c.holidays;
        settings.vac_credit_seventh = (uint8_t)c.seventh;
        // Makes the total column hold quarter hours instead of a number of calls, so that the
        // credit can be added to it.
        m.calls->tallies_hours = 1;
        m.bo->ptgt = 160;
        m.vacation->shift_len = 32; // 8 hours a day away
        fx::show(m.all);
        compute_tallies(cpg->col_unit);
        EXPECT_EQ(m.bo->tally.credit_days, c.credit_days);
        // Counted in hours by day, the credit joins Bo's 10 hours of Med call.
        EXPECT_EQ(m.bo->tally.cols[TC_TOTAL], 40 + c.credit_q);
        // The away columns after column 40: Vacation's and CME's hours.
        EXPECT_EQ(m.bo->tally.cols[TC_VAC_AWAY], 3 * 32);
        // Ann is credited with nothing for days away, so the holiday option alone gives her the
        // three January holidays.
        EXPECT_EQ(m.ann->tally.credit_days, c.holidays ? 3 : 0);
    }
    // Without the option nothing is credited.
    fx::call_month_set m = fx::call_month();
    // Turns the credit option off again after the loop. The total then stays at Bo's 40 quarter
    // hours, even though he has the same target and the same days away.
    use({});
    m.calls->tallies_hours = 1;
    m.bo->ptgt = 160;
    fx::show(m.all);
    compute_tallies(cpg->col_unit);
    EXPECT_EQ(m.bo->tally.cols[TC_TOTAL], 40);
}

TEST_F(Tallies, OneRowsRecountLeavesEveryOtherPersonAlone) {
    fx::call_month_set m = fx::call_month();
    use({});
    fx::show(m.all);
    compute_tallies(cpg->col_unit);
    std::vector<int> bo = cols(m.bo, TALLY_COLS);
    fx::set_day(m.med_call, fx::jan(10), m.ann->id);
    // Bo gets a new day as well, on purpose: a recount that reached beyond Ann would change his
    // columns and fail the comparison with the copy taken above.
    fx::set_day(m.med_call, fx::jan(11), m.bo->id);
    obj_rec *order = staff_list;
    tally_single_row(m.ann);
    EXPECT_EQ(m.ann->tally.cols[TC_TOTAL], 6);
    EXPECT_EQ(cols(m.bo, TALLY_COLS), bo);
    EXPECT_EQ(staff_list, order);
    // The check above compares just the head of the list, so the nodes are counted too, to show
    // that the recount neither lost nor added a person.
    int n = 0;
    for (obj_rec *o = staff_list; o; o = o->next) n++;
    EXPECT_EQ(n, 4);
    // No person at all must be accepted; returning normally is the whole check.
    tally_single_row(nullptr);
}

TEST_F(Tallies, AWindowPastTheLastDayMovesToTheThirtyDaysBeforeIt) {
    fx::call_month_set m = fx::call_month();
    use({});
    fx::show(m.all);
    // Set by hand because this test never runs compute_tallies, which sets the page in the other
    // tests.
    tally_page = m.calls;
    for (int i = DAY_LAST_INDEX - 29; i <= DAY_LAST_INDEX; i++) fx::set_day(m.med_call, i, m.bo->id);
    // Both ends lie past the last day. The count of 30 takes in every day filled above, the last
    // day included.
    tally_person(m.bo, 1200, 1300);
    EXPECT_EQ(m.bo->tally.cols[TC_TOTAL], 30);
    // Eleven filled days lie between these two numbers, yet ten are counted: the first argument is
    // the offset just before the first counted day, and the second is the last counted day.
    tally_person(m.bo, DAY_LAST_INDEX - 10, DAY_LAST_INDEX);
    EXPECT_EQ(m.bo->tally.cols[TC_TOTAL], 10);
}

TEST_F(Tallies, ACustomRangeEndingBeforeItsStartBecomesThirtyDays) {
    fx::call_month_set m = fx::call_month();
    use({});
    fx::show(m.all);
    // Mode 2 makes the run take its period from custom_tally_range.
    tally_span_mode = 2;
    auto j = [](int d) { return day_of_index(fx::jan(d)); };
    struct {
        // An end before its start moves to 30 days after the start, so 10 and 5 become 10 and 40.
        // A start past the schedule's last day moves to 30 days before the end, so it becomes 20
        // for an end of 50. A start before the schedule is left as it is.
        int a, b, want_a, want_b;
    } cases[] = {
        {j(10), j(5), j(10), j(40)},
        {sched_first_jd - 100, j(50), sched_first_jd - 100, j(50)},
        {sched_last_jd + 10, j(50), j(20), j(50)},
    };
    for (auto &c : cases) {
        custom_tally_range[0] = c.a;
        custom_tally_range[1] = c.b;
        compute_tallies(cpg->col_unit);
        // The run writes the repaired dates back into the global range, so they are read from
        // there.
        EXPECT_EQ(custom_tally_range[0], c.want_a);
        EXPECT_EQ(custom_tally_range[1], c.want_b);
        EXPECT_EQ(m.calls->jd, j(1)) << "the tally page's own period is kept";
    }
    // 10 to 40 January holds Ann's 20th and the Surg call weekend of Di.
    custom_tally_range[0] = j(10);
    // Set again because the loop's last case left 20 to 50 in the range. The end falls before the
    // start once more and is repaired to day 40, which is 9 February.
    custom_tally_range[1] = j(5);
    compute_tallies(cpg->col_unit);
    EXPECT_EQ(m.ann->tally.cols[TC_TOTAL], 1);
    EXPECT_EQ(m.di->tally.cols[TC_TOTAL], 2);
}

TEST_F(Tallies, ARangeOverTheWholeYearCountsFromTheSchedulesFirstDay) {
    fx::call_month_set m = fx::call_month();
    use({});
    fx::show(m.all);
    tally_span_mode = 2;
    struct {
        int first, last;
        // The window starts at offset 0 only when the range overruns the year clearly at both
        // ends: 20 December is 12 days before it and 10 January is 10 days after it. An overrun of
        // 3 days at either end keeps the range's own first day. Where between 3 and 10 days the
        // limit lies is not fixed by these cases.
        bool from_start;
    } cases[] = {
        {day_number(20, 12, 2024), day_number(10, 1, 2026), true},
        {day_number(29, 12, 2024), day_number(10, 1, 2026), false}, // only 3 days before the year
        {day_number(20, 12, 2024), day_number(3, 1, 2026), false},  // only 3 days after it
    };
    for (auto &c : cases) {
        custom_tally_range[0] = c.first;
        custom_tally_range[1] = c.last;
        compute_tallies(cpg->col_unit);
        if (c.from_start)
            EXPECT_EQ(tally_window[0], 0) << c.first;
        else
            EXPECT_EQ(tally_window[0], day_offset(c.first)) << c.first;
    }
}

TEST_F(Tallies, ANewColumnUnitKeepsTheCursorsDay) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = 0;
    fx::show(b.page1);
    // The unit of 0 must give one-day columns, or column 45 would not stand for a single day
    // below.
    ASSERT_EQ(col_days, 1);
    cursor_col = cpg->cur_col = 45; // 14 August
    // Read before the unit changes, since the same column number stands for another day
    // afterwards.
    int day = c2jd(45);
    compute_tallies(2); // two-week columns
    EXPECT_EQ(col_days, 14);
    // A two-week column need not begin on the remembered day, so the two checks bracket it: the
    // cursor's column starts on or before that day and the next column starts after it.
    EXPECT_LE(c2jd(cursor_col), day);
    EXPECT_GT(c2jd(cursor_col + 1), day);
}

} // namespace
