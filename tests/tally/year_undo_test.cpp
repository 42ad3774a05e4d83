// The tallies after an undo of a row's days, and the periods of a new
// year: undoing a block page person's cells counts that person again, and
// repeating N-day periods keep their phase into the new year.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "tally/compute.h"
#include "tally/view_period.h"

namespace {

TEST(TallyAfterUndo, ABlockCellUndoneIsCountedAgain) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    ASSERT_TRUE(block_page);
    int row = row_of_obj(b.ann->id);
    ASSERT_GT(row, 0);
    cursor_row = row;
    cursor_col = 2;
    select_row(row);
    undo_push(1, b.ann, 0, 0);
    fx::put_block(b.ann, 2, b.wards->id);
    ASSERT_EQ(b.ann->block_svc[2], b.wards->id);
    undo_apply();
    EXPECT_EQ(b.ann->block_svc[2], 0) << "the block column follows the days again";
    clear_schedule();
}

TEST(TallyNewYear, RepeatingPeriodsKeepTheirPhase) {
    struct {
        int n, shift;
    } cases[] = {{28, 0}, {28, 3}, {14, 5}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.n * 100 + k.shift);
        fx::call_set c = fx::small_call(2025);
        c.calls->frame[FR_KIND] = k.n;
        c.calls->frame[FR_NDAYS] = k.n;
        c.calls->frame[FR_SHIFT] = k.shift;
        c.calls->frame[FR_LEFT] = 2;
        c.calls->ndays = k.n + 2;
        int start = day_number(1, 1, 2026);
        tally_new_year(start);
        int first = c.calls->jd + 2;
        EXPECT_GE(first, start);
        EXPECT_LT(first, start + k.n);
        EXPECT_EQ((first - (day_number(1, 12, 2024) + k.shift)) % k.n, 0);
        clear_schedule();
    }
}

} // namespace
