// Moves of the shown period.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/calendar.h"
#include "model/period_moves.h"
#include "model/records.h"

#include <cstring>

TEST(PagePeriod, FirstDayKeepsTheSlotsLastDays) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    int first = sched_first_jd + 30;
    b.page1->jd = first;
    for (int s = 0; s < 3; s++) {
        b.page1->mode_jd[s] = first;
        b.page1->mode_ndays[s] = 100;
    }
    // Moving the start back 10 days has to lengthen each slot from 100 to 110, so that start plus
    // length stays at first + 100.
    set_page_first_day(first - 10);
    EXPECT_EQ(b.page1->jd, first - 10);
    for (int s = 0; s < 3; s++) {
        EXPECT_EQ(b.page1->mode_jd[s], first - 10);
        EXPECT_EQ(b.page1->mode_jd[s] + b.page1->mode_ndays[s], first + 100); // same last day
    }
    b.page1->ndays = 77;
    // The current page's start and length are copied to the other block page.
    sync_block_page_dates();
    EXPECT_EQ(b.page2->jd, first - 10);
    EXPECT_EQ(b.page2->ndays, 77);
}

TEST(PagePeriod, ScrollStaysInTheSchedule) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    // With ndays 28, sched_last_jd - 28 is the furthest start the cases reach, and a step is 91
    // days: a start at + 100 goes back to + 9.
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
        // A second argument of 0 only asks and 1 moves; both give the same answer.
        EXPECT_EQ(scroll_page_dates(k.forward, 0), k.possible);
        EXPECT_EQ(c.calls->jd, k.first); // asking moves nothing
        EXPECT_EQ(scroll_page_dates(k.forward, 1), k.possible);
        EXPECT_EQ(c.calls->jd, k.moved_to);
    }
}

namespace {

// A call page of week columns, its lines shown in the table.
struct WeekColumns : ::testing::Test {
    fx::call_set c;
    void SetUp() override {
        c = fx::small_call();
        c.calls->col_unit = 7;
        c.calls->view_mode = 0;
        c.calls->jd = sched_first_jd + 40;
        c.calls->ndays = 30;
        fx::show(c.calls);
        week_start_tick = -1;
        for (obj_rec *l = line_list; l; l = l->next) ((service_rec *)l)->vc.view_flags[0] = 1;
    }
};

} // namespace

TEST_F(WeekColumns, ShortPageBecomesTheYearWithoutWeeklyLines) {
    ASSERT_TRUE(weekday_masked);
    // Zeroing the days of each line leaves no run from which a week start could be read. Lines
    // without a day array are passed over.
    for (obj_rec *l = line_list; l; l = l->next)
        if (l->days) memset(l->days->v, 0, sizeof l->days->v);
    // The year is taken before the call, because the call moves jd to January 1.
    int year = day_year(c.calls->jd);
    set_page_start_day(c.calls->jd);
    // 255 stands for no week start found. The 30-day page then becomes the 365 days of its year.
    EXPECT_EQ(week_start_day, 255);
    EXPECT_EQ(c.calls->jd, day_number(1, 1, year));
    EXPECT_EQ(c.calls->ndays, 365);
    EXPECT_LE(c.calls->jd + c.calls->ndays, sched_last_jd + 1);
}

TEST_F(WeekColumns, WeeksStartOnTheWeekdayTheLinesRunsBegin) {
    // Ann and Bo take Med call a week each, Monday to Sunday.
    service_rec *line = c.med_call;
    line->weekdays = 127;
    int monday = sched_first_jd;
    while (weekday_plain(monday) != 1) monday++;
    // Weeks are numbered from the first Monday: even ones go to Ann, odd ones to Bo. The bound
    // keeps a whole week's indexes below DAY_LAST_INDEX.
    for (int jd = monday; day_index(jd) + 7 < DAY_LAST_INDEX; jd += 7)
        for (int k = 0; k < 7; k++) fx::set_day(line, day_index(jd + k), ((jd - monday) / 7) % 2 ? c.bo->id : c.ann->id);
    c.calls->jd = monday + 200 + 3; // a Thursday
    c.calls->ndays = 120;
    // The person changes on Mondays, so the line and the page both give 1, which is Monday in
    // weekday_plain's numbering.
    EXPECT_EQ(line_week_start(line), 1);
    EXPECT_EQ(find_week_start_day(), 1);
    EXPECT_EQ(line->weekly, 1);
    week_start_tick = -1;
    set_page_start_day(monday + 200 + 3);
    EXPECT_EQ(weekday_plain(c.calls->jd), 1);
}
