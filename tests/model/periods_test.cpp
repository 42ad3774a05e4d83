// Periods of block pages: block starts in a range, the block of a day,
// half-way days, and a row's run of equal values when no block page counts.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/periods.h"

namespace {

struct Periods : ::testing::Test {
    fx::block_set b;
    void SetUp() override {
        b = fx::small_block();
        b.page1->col_unit = 4; // block columns; page 2 keeps 4-week columns
        split_halves_option = 0;
    }
    void TearDown() override {
        split_halves_option = 0;
        clear_schedule();
    }
    int start(int k) const { return b.page1->block_starts[k]; }
};

TEST_F(Periods, BlockStartsInARangeAndTheBlockOfADay) {
    int out[40], ids[40];
    page_rec *pg = nullptr;
    int n = block_periods(0, start(1), start(4), out, ids, 40, nullptr, &pg);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[0], start(1));
    EXPECT_EQ(out[2], start(3));
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(ids[0], b.pgy1->id);
    EXPECT_EQ(pg, b.page1);
    EXPECT_EQ(block_periods(0, start(2) + 3, start(2) + 3, out, ids, 40, nullptr, nullptr), 2);
    EXPECT_EQ(out[0], start(2));
    EXPECT_EQ(out[1], start(3));
    EXPECT_EQ(block_periods(b.pgy2->id, start(1), start(4), out, ids, 40, nullptr, nullptr),
              0);                                                                       // no block columns
    EXPECT_EQ(block_periods(0, start(1), start(13), out, ids, 5, nullptr, nullptr), 4); // bounded by max
    split_halves_option = 1;
    n = block_periods(-1, start(1), start(2), out, ids, 40, nullptr, nullptr);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(out[1], start(1) + (start(2) - start(1) + 1) / 2);
    EXPECT_EQ(ids[1], -b.pgy1->id);
}

TEST_F(Periods, RunOfARowWithoutBlockPages) {
    b.page1->col_unit = 3;
    for (int i = 20; i <= 30; i++) fx::set_day(b.ann, i, b.icu->id);
    int out[4];
    EXPECT_EQ(block_periods(0, day_of_index(25), day_of_index(25), out, nullptr, 4, b.ann, nullptr), 2);
    EXPECT_EQ(out[0], day_of_index(20));
    EXPECT_EQ(out[1], day_of_index(31));
    EXPECT_EQ(block_periods(0, day_of_index(25), day_of_index(25), out, nullptr, 4, nullptr, nullptr), 0);
}

TEST_F(Periods, CursorSplitKinds) {
    fx::show(b.page1);
    b.ann->block_split[3] = 2;
    b.ann->xc_block_split[3] = 1;
    cursor_col = 3;
    cursor_row = 1;
    EXPECT_EQ(cursor_split_kind(), 2);
    EXPECT_EQ(cursor_xcov_split_kind(), 1);
    cursor_col = 4;
    EXPECT_EQ(cursor_split_kind(), 0);
    b.page1->col_unit = 0;
    fx::show(b.page1);
    cursor_col = 3;
    EXPECT_EQ(cursor_split_kind(), 0); // day columns
}

} // namespace

namespace {

// Pages whose rows are services count N-day periods from the period
// origin (1 December before a call schedule) with the offset and the
// period index, or calendar months from 35 days before the page.
TEST(PagePeriods, NDayPeriodsAndMonthsOfServicePages) {
    fx::call_set c = fx::small_call();
    page_rec *pg = c.calls;
    pg->jd = day_number(10, 3, 2025);
    pg->ndays = 28;
    fx::show(pg);
    int out[40], ids[40];
    pg->frame[1] = 28; // 28-day periods shifted by 3 days, index 4
    pg->frame[2] = 3;
    pg->pero = 4;
    ASSERT_EQ(block_periods(0, pg->jd, pg->jd, out, ids, 40, nullptr, nullptr), 2);
    int start = day_number(1, 12, 2024) + 3 + 4 * 28;
    EXPECT_EQ(out[0], start);
    EXPECT_EQ(out[1], start + 28);
    EXPECT_EQ(ids[0], -11);
    EXPECT_EQ(out[2], 0);
    pg->frame[1] = 1; // months
    ASSERT_EQ(block_periods(0, day_number(15, 3, 2025), day_number(15, 3, 2025), out, ids, 40, nullptr, nullptr), 2);
    EXPECT_EQ(out[0], day_number(1, 3, 2025));
    EXPECT_EQ(out[1], day_number(1, 4, 2025));
    // Range mode: the month starts inside the range, from 35 days before the page on.
    int n = block_periods(0, day_number(1, 1, 2025), day_number(2, 5, 2025), out, ids, 40, nullptr, nullptr);
    ASSERT_EQ(n, 4); // February to May: counted from the 1st of February
    EXPECT_EQ(out[0], day_number(1, 2, 2025));
    EXPECT_EQ(out[3], day_number(1, 5, 2025));
    EXPECT_EQ(block_periods(0, day_number(1, 1, 2025), day_number(2, 5, 2025), out, ids, 3, nullptr, nullptr), 2);
    // A provider-group schedule: the page's own span.
    pg->frame[1] = 0;
    provider_group = 1;
    ASSERT_EQ(block_periods(0, pg->jd, pg->jd, out, ids, 40, nullptr, nullptr), 2);
    EXPECT_EQ(out[0], pg->jd);
    EXPECT_EQ(out[1], pg->jd + 28);
    clear_schedule();
    EXPECT_EQ(provider_group, 0);
}

} // namespace
