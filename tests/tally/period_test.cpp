// The view and tally period: months with their extra days, N-day periods
// with a shift, long periods moved by months, the week window of block
// pages and a jump to a day out of reach.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "shell/messages.h"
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
    EXPECT_EQ(b.page1->window_partial, 1);
    EXPECT_EQ(b.page1->window_days, 56);
    EXPECT_EQ(b.page1->window_first, b.page1->jd);
    EXPECT_EQ(set_weeks_to_view(52), 1);
    EXPECT_EQ(b.page1->window_partial, 0) << "above 40 weeks: the whole year";
    EXPECT_EQ(set_weeks_to_view(52), 0);
}

} // namespace
