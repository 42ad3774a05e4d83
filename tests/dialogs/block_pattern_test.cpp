// Block patterns of a block page: a block per calendar month (where block 2
// starts, the short last block), the people's values moving with the blocks
// as one undo step, and the patterns that are the Block width commands.
#include "dialog_fixture.h"

#include "fixture.h"
#include "model/blocks.h"
#include "model/calendar.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/block_pattern.h"

namespace {

struct BlockPattern : DialogTest {};

TEST_F(BlockPattern, MonthStarts) {
    fx::block_schedule(2025);
    struct {
        int first; // day of July 2025
        int ndays;
        int count;
        int block2; // start of block 2 as (day, month, year)
        int d2, m2, y2;
        int last_start_day, last_start_month;
    } cases[] = {
        {1, 365, 12, 0, 1, 8, 2025, 1, 6},  // a year from 1 July
        {20, 365, 12, 0, 1, 9, 2025, 1, 7}, // after the 15th: block 2 on the first of the month after next
        {15, 60, 2, 0, 1, 8, 2025, 1, 8},   // the 15th itself keeps the next month
        {1, 40, 1, 0, 0, 0, 0, 1, 7},       // ten days of August join July
    };
    for (auto &k : cases) {
        int16_t s[MAX_BLOCKS] = {0};
        int first = day_number(k.first, 7, 2025);
        int n = month_block_starts(first, k.ndays, s, MAX_BLOCKS);
        EXPECT_EQ(n, k.count) << k.first << " " << k.ndays;
        EXPECT_EQ(s[1], first);
        if (k.d2) {
            EXPECT_EQ(s[2], day_number(k.d2, k.m2, k.y2)) << k.first;
        }
        EXPECT_EQ(s[n + 1], first + k.ndays) << "the last start is the end";
        date_rec d;
        day_to_date(s[n], &d);
        if (n > 1) {
            EXPECT_EQ(d.month, k.last_start_month) << k.first << " " << k.ndays;
        }
    }
}

TEST_F(BlockPattern, ByMonthMovesValuesAndUndoesInOneStep) {
    fx::block_set b = fx::small_block();
    fx::use_temp_folder("blkpat");
    fx::show(b.page1);
    page_rec *pg = b.page1;
    pg->jd = day_number(20, 7, 2025);
    pg->ndays = 300;
    spread_block_dates(pg, 13, 0);
    pg->block_count = 13;
    pg->col_unit = PATTERN_BLOCKS;
    fx::show(pg);
    fx::put_block(b.ann, 2, b.wards->id);
    int16_t before[MAX_BLOCKS];
    memcpy(before, pg->block_starts, sizeof before);
    int steps = undo_top;

    ASSERT_EQ(set_block_pattern(nullptr, 0, PATTERN_MONTHS), 1);
    EXPECT_EQ(pg->col_unit, PATTERN_MONTHS);
    EXPECT_EQ(pg->block_starts[2], day_number(1, 9, 2025));
    EXPECT_EQ(undo_top, steps + 1);
    EXPECT_EQ(b.ann->days->v[day_offset(day_number(15, 9, 2025)) + 1], b.wards->id)
        << "block 2's value now covers September";
    EXPECT_EQ(set_block_pattern(nullptr, 0, PATTERN_MONTHS), 0) << "the same pattern does nothing";
    EXPECT_EQ(undo_top, steps + 1);

    undo_apply();
    EXPECT_EQ(pg->col_unit, PATTERN_BLOCKS);
    EXPECT_EQ(memcmp(before, pg->block_starts, sizeof before), 0);
    EXPECT_EQ(b.ann->days->v[pg->block_starts[2] - sched_first_jd + 1], b.wards->id);
}

TEST_F(BlockPattern, ReaderOnlyLaysTheBlocks) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    int steps = undo_top;
    int changes = change_count;
    ASSERT_EQ(set_block_pattern(nullptr, -1, PATTERN_MONTHS), 1);
    EXPECT_EQ(undo_top, steps);
    EXPECT_EQ(change_count, changes);
    EXPECT_EQ(b.page1->col_unit, PATTERN_MONTHS);
}

TEST_F(BlockPattern, WidthPatternsRunTheBlockWidthCommands) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    b.page1->col_unit = PATTERN_BLOCKS;
    fx::show(b.page1);
    EXPECT_EQ(set_block_pattern(nullptr, 0, PATTERN_BLOCKS), 0) << "the page's own unit";
    EXPECT_EQ(set_block_pattern(nullptr, 0, 0), 1);
    EXPECT_EQ(b.page1->col_unit, 0) << "day columns";
    EXPECT_EQ(set_block_pattern(nullptr, 0, 9), 0);
}

} // namespace
