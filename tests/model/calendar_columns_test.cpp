// View columns of the current page: day, week and block columns, blocks and
// their halves, and the year range taken from the block pages.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/calendar.h"
#include "model/records.h"
#include "model/view_flags.h"

namespace {

// Shows a 365-day call page that starts on 1 January 2025. The column functions take no page but
// read the current one and several view globals, so TearDown puts those back for the next test.
struct Columns : ::testing::Test {
    page_rec *pg = nullptr;
    int jd = 0;
    void SetUp() override {
        fx::call_schedule(2025);
        pg = fx::page(PAGE_CALL, "Call");
        jd = day_number(1, 1, 2025);
        pg->jd = jd;
        pg->ndays = 365;
        fx::show(pg);
        set_columns(1);
    }
    void TearDown() override {
        set_columns(1);
        weekday_masked = 0;
        cursor_row = 0;
        cur_row = nullptr;
        person_view = 0;
        clear_schedule();
    }
    // Days per column as the current page's column unit gives them.
    void set_columns(int days) {
        // A width of 0 stands for block columns, whose lengths come from the page's block starts.
        // block_view is off for single days only.
        col_days = days;
        block_view = days == 1 ? 0 : 1;
    }
    // Blocks of the given lengths from the page's first day.
    void blocks(std::initializer_list<int> lengths) {
        set_columns(0);
        int start = jd, n = 0;
        for (int len : lengths) {
            pg->block_starts[++n] = (int16_t)start;
            start += len;
        }
        // The entry after the last block closes it, and the zero behind that ends the list. The
        // page's ndays is left alone, so a test that depends on it sets it itself.
        pg->block_starts[n + 1] = (int16_t)start;
        pg->block_starts[n + 2] = 0;
        pg->block_count = n;
    }
};

TEST_F(Columns, DayColumns) {
    struct {
        // Column 1 is the page's first day, so column 0 falls on the day before it. Both
        // directions are checked with the same pairs.
        int cx, day;
    } cases[] = {{1, 0}, {2, 1}, {10, 9}, {365, 364}, {0, -1}};
    for (auto &c : cases) {
        EXPECT_EQ(c2jd(c.cx), jd + c.day) << c.cx;
        EXPECT_EQ(day_to_column(jd + c.day), c.cx) << c.cx;
    }
    int index = day_index(jd);
    EXPECT_EQ(page_to_sched_index(1), index);
    EXPECT_EQ(sched_to_page_index(index), 1);
    EXPECT_EQ(sched_index_to_view(index + 4), 5);
    EXPECT_EQ(column_day_index(1), index);
    EXPECT_EQ(column_first_day(3), jd + 2);
    // Column 0 holds no day, and here the page's id comes back instead, so a caller must not take
    // it for a date.
    EXPECT_EQ(column_first_day(0), pg->id);
    EXPECT_EQ(block_length(7), 1);
}

TEST_F(Columns, WeekColumns) {
    set_columns(7);
    pg->cols = 52;
    struct {
        int cx, day;
    } cases[] = {{1, 0}, {2, 7}, {3, 14}, {52, 357}};
    for (auto &c : cases) EXPECT_EQ(c2jd(c.cx), jd + c.day) << c.cx;
    struct {
        // The division truncates toward zero: day -1 gives 0 + 1 = 1, the same column as the first
        // week, and only day -7 gives 0. A result of 1 therefore does not prove that the day lies
        // on the page.
        int day, cx;
    } back[] = {{0, 1}, {6, 1}, {7, 2}, {13, 2}, {14, 3}, {-1, 1}, {-7, 0}};
    for (auto &b : back) EXPECT_EQ(day_to_column(jd + b.day), b.cx) << b.day; // truncating toward zero
    EXPECT_EQ(page_to_sched_index(3), 3);                                     // multi-day columns: unchanged
    int index = day_index(jd + 15);
    EXPECT_EQ(sched_index_to_view(index), 3);
    EXPECT_EQ(block_length(4), 7);
    // An odd length is rounded up: the half of 7 days is 4.
    EXPECT_EQ(block_half(4), 4);
    set_columns(14);
    EXPECT_EQ(c2jd(2), jd + 14);
    EXPECT_EQ(day_to_column(jd + 27), 2);
}

TEST_F(Columns, WeekColumnsOfALineShiftedByItsWeekStart) {
    set_columns(7);
    service_rec *svc = fx::service("Medicine");
    service_rec *ln = fx::line("Nights", svc);
    // The line's weeks start a day early, so column 2 begins on day 6 instead of 7. This holds
    // only with weekday_masked on, the cursor below the heading row and person_view off; the steps
    // below take these away one at a time.
    ln->week_offset = -1;
    cur_row = ln;
    cursor_row = 2;
    EXPECT_EQ(c2jd(2), jd + 7); // not week-aligned by line
    weekday_masked = 1;
    EXPECT_EQ(c2jd(2), jd + 6);
    cursor_row = 0; // the heading row
    EXPECT_EQ(c2jd(2), jd + 7);
    // The cursor goes back to the line first, so that person_view alone accounts for the unshifted
    // date.
    cursor_row = 2;
    person_view = 1;
    EXPECT_EQ(c2jd(2), jd + 7);
}

TEST_F(Columns, BlockColumns) {
    blocks({28, 28, 28});
    // Made to agree with the three blocks of 28 days, as blocks() does not set it. Columns past
    // the last block, negative ones and ones far too large all give the day after the page, day
    // 84.
    pg->ndays = 84;
    struct {
        int cx, day;
    } cases[] = {{1, 0}, {2, 28}, {3, 56}, {4, 84}, {5, 84}, {-1, 84}, {2000, 84}};
    for (auto &c : cases) EXPECT_EQ(c2jd(c.cx), jd + c.day) << c.cx;
    // The two ends differ: a day before the first block counts as column 1, but a day from the end
    // of the last block onward gives 0.
    struct {
        int day, cx;
    } back[] = {{-3, 1}, {0, 1}, {27, 1}, {28, 2}, {83, 3}, {84, 0}, {500, 0}};
    for (auto &b : back) EXPECT_EQ(day_to_column(jd + b.day), b.cx) << b.day;
    EXPECT_EQ(block_length(1), 28);
    EXPECT_EQ(block_length(3), 28);
    EXPECT_EQ(block_length(4), 0); // no block after the last
    EXPECT_EQ(block_length(-1), 0);
    EXPECT_EQ(block_length(325), 0);
}

TEST_F(Columns, BlockHalves) {
    blocks({7, 14, 10});
    struct {
        int block, split, half, kept;
    } cases[] = {
        {1, 0, 4, 0},  // the middle of 7 days
        {1, 9, 4, 0},  // a split day outside the block is cleared
        {1, 7, 4, 0},  // on the block's length: outside too
        {1, 3, 3, 3},  // a split day inside the block
        {2, 0, 7, 0},  // 14 days
        {3, -2, 5, 0}, // negative: cleared
    };
    for (auto &c : cases) {
        pg->split_days[c.block] = (int16_t)c.split;
        // block_half also writes: a stored split day that is not inside the block is set to 0, and
        // the rounded-up middle is used. For 10 days with -2 stored that gives 5 and leaves 0.
        EXPECT_EQ(block_half(c.block), c.half) << c.block << " split " << c.split;
        EXPECT_EQ(pg->split_days[c.block], c.kept) << c.block << " split " << c.split;
    }
    set_columns(7); // week columns use no stored split days
    pg->split_days[1] = 3;
    EXPECT_EQ(block_half(1), 4);
    EXPECT_EQ(pg->split_days[1], 3);
}

TEST_F(Columns, WeekOfBlock) {
    blocks({28, 14});
    // Weeks count from 1 and start again with each block: day 27 is in week 4 of the first block,
    // day 28 in week 1 of the second. A day before the first block gives 0.
    struct {
        int day, week;
    } cases[] = {{-1, 0}, {0, 1}, {6, 1}, {7, 2}, {27, 4}, {28, 1}, {35, 2}, {41, 2}};
    for (auto &c : cases) EXPECT_EQ(week_of_block(jd + c.day, pg), c.week) << c.day;
    EXPECT_EQ(week_of_block(jd, nullptr), 0);
}

TEST_F(Columns, NoCurrentPage) {
    // Without a current page the date and column functions give 0, while an index is handed back
    // unchanged.
    cpg = nullptr;
    EXPECT_EQ(c2jd(3), 0);
    EXPECT_EQ(day_to_column(jd), 0);
    EXPECT_EQ(column_first_day(2), 0);
    EXPECT_EQ(sched_to_page_index(5), 5);
}

TEST(YearRange, AcademicYearFollowsTheBlockPages) {
    fx::block_schedule(2025);
    EXPECT_EQ(year_first_jd, day_number(1, 7, 2025));
    EXPECT_EQ(year_last_jd, day_number(30, 6, 2026));
    page_rec *a = fx::page(PAGE_BLOCK, "PGY1");
    page_rec *b = fx::page(PAGE_BLOCK, "PGY2");
    page_rec *call = fx::page(PAGE_CALL, "Call");
    a->jd = day_number(24, 6, 2025);
    a->ndays = 364;
    b->jd = day_number(1, 7, 2025);
    b->ndays = 371;
    // Earlier at the start and later at the end than both block pages, so the range would widen at
    // either end if a call page were counted.
    call->jd = day_number(1, 1, 2025);
    call->ndays = 800;
    year_setup(2025);
    EXPECT_EQ(year_first_jd, a->jd);
    // The start comes from the earliest block page and the end from the one that reaches furthest,
    // which need not be the same page. The end is jd + ndays, one day past that page's last day.
    EXPECT_EQ(year_last_jd, b->jd + b->ndays);
    clear_schedule();
}

TEST(YearRange, CallScheduleAfterABlockScheduleOfTheSameYear) {
    // The year is 2025 all three times while the kind of schedule changes, so a range kept by year
    // number alone would be left stale.
    fx::block_schedule(2025);
    fx::call_schedule(2025);
    EXPECT_EQ(year_first_jd, day_number(1, 1, 2025));
    EXPECT_EQ(year_last_jd, day_number(31, 12, 2025));
    fx::block_schedule(2025);
    EXPECT_EQ(year_first_jd, day_number(1, 7, 2025));
    clear_schedule();
}

TEST(YearRange, CallScheduleOverTwoYearsFollowsTheCurrentPage) {
    fx::call_schedule(2025);
    // The span of two years is set by hand. The range still covers one calendar year at a time:
    // 2025 from the setup, then 2026 once a page starting there is shown and the range updated.
    first_year = 2025;
    last_year = 2026;
    year_count = 2;
    year_setup(2025);
    EXPECT_EQ(year_first_jd, day_number(1, 1, 2025));
    page_rec *pg = fx::page(PAGE_CALL, "Call");
    pg->jd = day_number(1, 1, 2026);
    pg->ndays = 31;
    fx::show(pg);
    year_range_update();
    EXPECT_EQ(year_range_year, 2026);
    EXPECT_EQ(year_first_jd, day_number(1, 1, 2026));
    EXPECT_EQ(year_last_jd, day_number(31, 12, 2026));
    // No fixture cleans up here, so the page and the year globals are reset by hand.
    cpg = nullptr;
    first_year = last_year = year_count = 0;
    clear_schedule();
}

} // namespace
