// The view and tally period: months with their extra days, N-day periods
// with a shift, long periods moved by months, the week window of block
// pages and a jump to a day out of reach.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "model/block_window.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "shell/messages.h"
#include "tally/person_count.h"
#include "tally/compute.h"
#include "tally/period_box.h"
#include "tally/tally_ranges.h"
#include "tally/view_period.h"

namespace {

struct Period : ::testing::Test {
    fx::call_set c;
    void SetUp() override {
        c = fx::small_call();
        msgbox_test_mode(1);
        msgbox_clear();
    }
    void TearDown() override {
        msgbox_clear();
        msgbox_test_mode(0);
        clear_schedule();
    }
    // Shows the call page from a day for a number of days with a setup.
    void page(int jd, int days, int kind, int shift = 0, int left = 0, int right = 0) {
        c.calls->jd = jd;
        c.calls->ndays = days;
        c.calls->frame[FR_KIND] = kind;
        c.calls->frame[FR_SHIFT] = shift;
        c.calls->frame[FR_LEFT] = left;
        c.calls->frame[FR_RIGHT] = right;
        fx::show(c.calls);
        set_period_origin();
    }
    static int d(int day, int month, int year = 2025) { return day_number(day, month, year); }
};

TEST_F(Period, MonthsMoveWithTheirExtraDaysAndCtrlGoesToMidDecember) {
    // March with 2 extra days on the left and 3 on the right.
    page(d(1, 3) - 2, 31 + 5, 1, 0, 2, 3);
    struct {
        const char *name;
        int flags, mods;
        int first, days;
    } cases[] = {
        {"in place", 0, 0, d(1, 3) - 2, 36},
        {"next month", VP_NEXT, 0, d(1, 4) - 2, 35},
        {"previous month", VP_PREV, 0, d(1, 2) - 2, 33},
        {"Ctrl: the month of 15 December", VP_NEXT, KEY_MOD_CTRL, d(1, 12) - 2, 36},
        {"Ctrl back: the month of 15 January", VP_PREV, KEY_MOD_CTRL, d(1, 1) - 2, 36},
    };
    for (auto &k : cases) {
        int first = 0, days = 0;
        int same = compute_view_period(k.flags, k.mods, &first, &days);
        EXPECT_EQ(first, k.first) << k.name;
        EXPECT_EQ(days, k.days) << k.name;
        EXPECT_EQ(same, k.flags == 0) << k.name;
    }
    EXPECT_EQ(set_view_period(VP_NEXT | VP_APPLY | VP_NO_KEYS), 0);
    EXPECT_EQ(c.calls->jd, d(1, 4) - 2);
    EXPECT_EQ(c.calls->ndays, 35);
    EXPECT_EQ(set_view_period(0), 1) << "the page now shows its period";
}

TEST_F(Period, NDayPeriodsCountFromTheOriginWithTheirShift) {
    int origin = d(1, 12, 2024) + 3;
    page(origin + 5 * 28, 28, 28, 3);
    int first = 0, days = 0;
    EXPECT_EQ(compute_view_period(0, 0, &first, &days), 1);
    EXPECT_EQ(compute_view_period(VP_NEXT, 0, &first, &days), 0);
    EXPECT_EQ(first, origin + 6 * 28);
    EXPECT_EQ(days, 28);
    EXPECT_EQ(compute_view_period(VP_PREV, 0, &first, &days), 0);
    EXPECT_EQ(first, origin + 4 * 28);
    EXPECT_EQ(c.calls->pero, 5) << "the period index is recounted only by an apply";
    EXPECT_STREQ(period_kind_text(), "28-day period");
}

TEST_F(Period, AFiftyDayPeriodMovesByMonths) {
    page(d(1, 3), 50, 50);
    int months = 0;
    view_period_days(1, &months);
    EXPECT_EQ(months, 1);
    int first = 0, days = 0;
    compute_view_period(VP_NEXT, 0, &first, &days);
    EXPECT_EQ(first, d(1, 4));
    EXPECT_EQ(days, 30);
    page(d(1, 3), 49, 49); // seven whole weeks: moved as 49 days
    view_period_days(1, &months);
    EXPECT_EQ(months, 0);
}

TEST_F(Period, ADayOutOfReachLeavesThePeriodAndSaysSo) {
    page(d(1, 3), 31, 1);
    EXPECT_EQ(jump_to_day(d(1, 3, 2030)), 0);
    EXPECT_EQ(c.calls->jd, d(1, 3));
    EXPECT_EQ(c.calls->ndays, 31);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "I wasn't able to jump to the current day. Sorry!");
    msgbox_clear();
    EXPECT_EQ(jump_to_day(d(20, 5)), 1);
    EXPECT_EQ(c.calls->jd, d(1, 5));
    EXPECT_EQ(msgbox_shown_count(), 0);
}

TEST_F(Period, WeeksToViewOfABlockPage) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    EXPECT_EQ(set_weeks_to_view(8), 1);
    EXPECT_EQ(b.page1->bldz[BLDZ_ON], 1);
    EXPECT_EQ(b.page1->bldz[BLDZ_DAYS], 56);
    EXPECT_EQ(b.page1->bldz[BLDZ_FIRST], b.page1->jd);
    EXPECT_EQ(set_weeks_to_view(52), 1);
    EXPECT_EQ(b.page1->bldz[BLDZ_ON], 0) << "above 40 weeks: the whole year";
    EXPECT_EQ(set_weeks_to_view(52), 0);
}

// The weeks chosen are the part of the year the page shows, and the
// period arrows move that part: a page of four-week columns shows 8 weeks
// as two columns, then the next two.
TEST_F(Period, TheWeeksToViewAreWhatThePageShows) {
    fx::block_set b = fx::small_block();
    page_rec *p = b.page1;
    p->col_unit = 3; // four weeks a column
    fx::show(p);
    int first = p->jd, days = p->ndays;
    ASSERT_EQ(set_weeks_to_view(8), 1);
    ASSERT_EQ(set_block_year_window(1), 1) << "the page shows the whole year";
    EXPECT_EQ(p->jd, first);
    EXPECT_EQ(p->ndays, 56);
    set_block_year_window(0);
    EXPECT_EQ(ask_weeks_to_view(VP_NEXT), 1);
    ASSERT_EQ(set_block_year_window(1), 1);
    EXPECT_EQ(p->jd, first + 56) << "the next arrow shows the next 8 weeks";
    EXPECT_EQ(p->ndays, 56);
    set_block_year_window(0);
    EXPECT_EQ(p->jd, first);
    EXPECT_EQ(p->ndays, days) << "the page itself keeps its year";
    ASSERT_EQ(set_weeks_to_view(52), 1);
    EXPECT_EQ(set_block_year_window(1), 0) << "the whole year again";
}

TEST_F(Period, StoredViewsKeepTheirSetupAndTheirViewMode) {
    page(d(1, 3), 31, 1); // March, as a month
    auto setup = [&] {
        const int32_t *f = c.calls->frame;
        return std::vector<int>{f[FR_KIND], f[FR_SHIFT], f[FR_NDAYS], f[FR_LEFT], f[FR_RIGHT]};
    };
    std::vector<int> month = setup();
    EXPECT_EQ(reset_all_views_span(0), 0) << "nothing stored: nothing to reset, nothing asked";
    EXPECT_EQ(msgbox_shown_count(), 0);
    // "Kavri table": every empty slot takes the setup in use.
    EXPECT_EQ(reset_all_views_span(2), 1);
    EXPECT_EQ(c.calls->tsvn, 2);
    for (int s = 1; s <= 4; s++) EXPECT_EQ(c.calls->slot_frame[s][0], 1) << s;
    EXPECT_EQ(c.calls->view_mode, VIEW_TABLE);
    // The box changes the setup to 28-day periods; "Tarvex calendar" keeps
    // them in the slot in use and shows its own month in calendar view.
    c.calls->frame[FR_KIND] = c.calls->frame[FR_NDAYS] = 28;
    std::vector<int> days28 = setup();
    EXPECT_EQ(reset_all_views_span(3), 1);
    EXPECT_EQ(setup(), month);
    EXPECT_EQ(c.calls->tsvn, 3);
    EXPECT_EQ(c.calls->view_mode, VIEW_CALENDAR);
    EXPECT_EQ(c.calls->ndays, 31);
    EXPECT_EQ(reset_all_views_span(2), 1);
    EXPECT_EQ(setup(), days28);
    EXPECT_EQ(c.calls->view_mode, VIEW_TABLE);
    EXPECT_EQ(c.calls->ndays, 28);
    // Slot 0 asks before it clears every slot; No keeps them.
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(reset_all_views_span(0), 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Reset all views to the date span on screen now?");
    EXPECT_EQ(c.calls->slot_frame[3][0], 1);
    msgbox_push_answer(ID_YES);
    EXPECT_EQ(reset_all_views_span(0), 1);
    EXPECT_EQ(c.calls->tsvn, 0);
    for (int s = 1; s <= 4; s++) EXPECT_EQ(c.calls->slot_frame[s][0], 0) << s;
}

TEST_F(Period, StartPeriodOnShiftsNDayPeriodsAndMovesMonths) {
    int origin = d(1, 12, 2024);
    page(origin + 5 * 28, 28, 28, 0, 2, 0);
    // 10 March: the 28-day periods now start on it, shifted by its distance
    // from the origin's multiples of 28.
    EXPECT_EQ(set_period_date(VPB_START, d(10, 3)), 1);
    EXPECT_EQ(c.calls->frame[FR_SHIFT], (d(10, 3) - origin) % 28);
    EXPECT_EQ(c.calls->jd, d(10, 3) - 2);
    EXPECT_EQ(period_date_of(VPB_START), d(10, 3));
    EXPECT_EQ(period_date_of(VPB_END), d(10, 3) + 27);
    EXPECT_EQ(set_period_date(VPB_START, d(10, 3)), 0) << "already so";
    EXPECT_EQ(set_period_date(VPB_END, d(20, 3)), 0) << "only the start moves a period";
    page(d(1, 3), 31, 1);
    EXPECT_EQ(set_period_date(VPB_START, d(12, 6)), 1);
    EXPECT_EQ(c.calls->jd, d(1, 6));
    EXPECT_EQ(c.calls->ndays, 30);
}

TEST_F(Period, TheCustomTallyRangesDateButtons) {
    fx::call_month_set m = fx::call_month();
    fx::show(m.all);
    tally_span_mode = 2;
    custom_tally_range[0] = custom_tally_range[1] = 0;
    // Unset ends take the tallied month's first and last day, and keep them.
    EXPECT_EQ(period_date_of(VPB_START), d(1, 1));
    EXPECT_EQ(period_date_of(VPB_END), d(31, 1));
    EXPECT_EQ(custom_tally_range[1], d(31, 1));
    struct {
        int id, day, first, last;
    } cases[] = {
        {VPB_START, d(10, 1), d(10, 1), d(31, 1)},
        {VPB_END, d(5, 1), d(4, 1), d(5, 1)},      // an end before the start: the start one day before
        {VPB_START, d(20, 1), d(20, 1), d(21, 1)}, // a start past the end: the end one day after
        {VPB_END, d(26, 1), d(20, 1), d(26, 1)},
    };
    for (auto &k : cases) {
        EXPECT_EQ(set_period_date(k.id, k.day), 1);
        EXPECT_EQ(custom_tally_range[0], k.first);
        EXPECT_EQ(custom_tally_range[1], k.last);
    }
    // 20 to 26 January: Di's Surg call weekend of the 25th and 26th.
    EXPECT_EQ(m.di->tally.cols[TC_TOTAL], 2);
    EXPECT_EQ(m.ann->tally.cols[TC_TOTAL], 1) << "Ann's 20th";
    tally_span_mode = 0;
}

} // namespace
