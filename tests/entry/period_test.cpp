// Moves of the shown period.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/calendar.h"
#include "model/period_moves.h"

TEST(PagePeriod, FirstDayKeepsTheSlotsLastDays) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    int first = sched_first_jd + 30;
    b.page1->jd = first;
    for (int s = 0; s < 3; s++) {
        b.page1->mode_jd[s] = first;
        b.page1->mode_ndays[s] = 100;
    }
    set_page_first_day(first - 10);
    EXPECT_EQ(b.page1->jd, first - 10);
    for (int s = 0; s < 3; s++) {
        EXPECT_EQ(b.page1->mode_jd[s], first - 10);
        EXPECT_EQ(b.page1->mode_jd[s] + b.page1->mode_ndays[s], first + 100); // same last day
    }
    b.page1->ndays = 77;
    sync_block_page_dates();
    EXPECT_EQ(b.page2->jd, first - 10);
    EXPECT_EQ(b.page2->ndays, 77);
}

TEST(PagePeriod, ScrollStaysInTheSchedule) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    c.calls->ndays = 28;
    struct {
        int first, forward, possible, moved_to;
    } cases[] = {
        {sched_first_jd, 0, 0, sched_first_jd},              // nothing before the first day
        {sched_first_jd, 1, 1, sched_first_jd + 91},         // a quarter forward
        {sched_last_jd - 28, 1, 0, sched_last_jd - 28},      // already at the end
        {sched_first_jd + 100, 0, 1, sched_first_jd + 9},    // a quarter back
        {sched_last_jd - 28 - 91, 1, 1, sched_last_jd - 28}, // exactly to the end
    };
    for (auto &k : cases) {
        c.calls->jd = k.first;
        EXPECT_EQ(scroll_page_dates(k.forward, 0), k.possible);
        EXPECT_EQ(c.calls->jd, k.first); // asking moves nothing
        EXPECT_EQ(scroll_page_dates(k.forward, 1), k.possible);
        EXPECT_EQ(c.calls->jd, k.moved_to);
    }
}
