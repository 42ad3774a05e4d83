// Filling rows: the pattern's slot test and the clean-up after a
// pattern-apply rule, the table of timed shifts, the scroll of the view
// period to a day, and the cursor's cell half and row clamp.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/cells.h"
#include "model/patterns.h"
#include "model/periods.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "rules/avail.h"
#include "rules/conflicts.h"
#include "shell/view_layout.h"
#include "views/cursor.h"
#include "views/geometry.h"
#include "views/page_layout.h"

namespace {

struct RowFill : ::testing::Test {
    void TearDown() override {
        fill_pattern = nullptr;
        overlap_matching = 0;
        page_area = {0, 0, 0, 0};
        clear_schedule();
    }
};

// A week's pattern: days 0-2 slot type 1, days 3-6 slot type 2.
pattern_rec *week_pattern(int begin) {
    if (!new_obj(OBJ_PATTERN, "Week")) return nullptr;
    pattern_rec *p = (pattern_rec *)found_obj;
    p->length = 7;
    p->first = 0;
    p->begin = begin;
    for (int i = 0; i < 7; i++) p->slots[i] = i < 3 ? 1 : 2;
    return p;
}

TEST_F(RowFill, PatternSlotFreeUnlessThePersonHoldsAnotherSlotType) {
    fx::call_set c = fx::small_call();
    c.calls->jd = sched_first_jd;
    fx::show(c.calls);
    pattern_rec *p = week_pattern(sched_first_jd);
    ASSERT_NE(p, nullptr);
    cursor_row = row_of_obj(c.med_call->id);
    cursor_col = 1; // the pattern's day 0, slot type 1
    select_row(cursor_row);
    ASSERT_EQ(cur_row, c.med_call);
    EXPECT_EQ(pattern_slot_free(c.bo->id), 1); // no pattern applied
    fill_pattern = p;
    fill_slot_type = 1;
    fx::set_day(c.med_call, 2, c.bo->id); // day 1 of the cycle: type 1
    EXPECT_EQ(pattern_slot_free(c.bo->id), 1);
    fx::set_day(c.med_call, 5, c.bo->id); // day 4: type 2
    EXPECT_EQ(pattern_slot_free(c.bo->id), 0);
    EXPECT_EQ(pattern_slot_free(c.cy->id), 1);
    p->slots[4] = 18; // worker 1 with the cross mark: the same worker as type 1
    EXPECT_EQ(pattern_slot_free(c.bo->id), 1);
    fx::set_day(c.med_call, 5, 0);
    fx::set_day(c.med_call, 9, c.bo->id); // day 1 of the next cycle: outside
    EXPECT_EQ(pattern_slot_free(c.bo->id), 1);
}

TEST_F(RowFill, PatternConflictsClearTheLaterDaysOfTheSameSlotType) {
    fx::call_set c = fx::small_call();
    pattern_rec *p = week_pattern(sched_first_jd);
    int16_t old_days[DAY_ARRAY_LEN] = {}, new_days[DAY_ARRAY_LEN] = {};
    old_days[1] = (int16_t)c.ann->id; // day 0, type 1: Ann, now Bo
    new_days[1] = (int16_t)c.bo->id;
    new_days[8] = (int16_t)c.ann->id;  // day 0 again: type 1
    new_days[9] = (int16_t)c.ann->id;  // type 1
    new_days[12] = (int16_t)c.ann->id; // type 2: stays
    // The line follows this pattern: Ann's days are hers.
    c.med_call->call_type = (int16_t)(PATTERN_CALL_BASE + p->id);
    EXPECT_EQ(clear_pattern_conflicts(c.med_call, old_days, new_days, 1, 20, p), 0);
    // The line's pattern is another one: the pattern's days of Ann's type go.
    c.med_call->call_type = (int16_t)(PATTERN_CALL_BASE + p->id + 1);
    EXPECT_EQ(clear_pattern_conflicts(c.med_call, old_days, new_days, 1, 20, p), 2);
    EXPECT_EQ(new_days[8], 0);
    EXPECT_EQ(new_days[9], 0);
    EXPECT_EQ(new_days[12], c.ann->id);
    EXPECT_EQ(new_days[1], c.bo->id);
}

TEST_F(RowFill, TimedShiftTableOnlyWhileOverlapMatching) {
    fx::call_set c = fx::small_call();
    c.med_call->call_type = 1, c.med_call->shift_start = 28, c.med_call->shift_end = 76;    // 7-19
    c.med_night->call_type = 1, c.med_night->shift_start = 72, c.med_night->shift_end = 28; // 18-7
    c.surg_call->call_type = 1, c.surg_call->shift_start = 80, c.surg_call->shift_end = 92; // 20-23
    EXPECT_EQ(build_timed_shift_table(1), 0); // the option is off
    EXPECT_EQ(overlaps_listed_shift(c.med_call, c.med_night->id), 0);
    overlap_matching = 1;
    EXPECT_EQ(build_timed_shift_table(1), 3);
    EXPECT_EQ(overlaps_listed_shift(c.med_call, c.med_night->id), 1);
    EXPECT_EQ(overlaps_listed_shift(c.med_call, c.surg_call->id), 0);
    c.med_night->reqa = 0; // not flagged: not listed
    build_timed_shift_table(1);
    EXPECT_EQ(overlaps_listed_shift(c.med_call, c.med_night->id), 0);
    fx::block_schedule();
    EXPECT_EQ(build_timed_shift_table(1), 0);
}

TEST_F(RowFill, ScrollPeriodToDayStepsByPeriodsUpTo155) {
    fx::call_set c = fx::small_call();
    page_rec *pg = c.calls;
    pg->frame[1] = 1; // month periods
    pg->jd = day_number(1, 1, 2025);
    pg->ndays = 31;
    fx::show(pg);
    int april = day_number(10, 4, 2025);
    EXPECT_EQ(scroll_period_to_day(april), 1);
    EXPECT_EQ(pg->jd, day_number(1, 4, 2025));
    EXPECT_EQ(pg->ndays, 30);
    EXPECT_EQ(scroll_period_to_day(day_number(3, 2, 2025)), 1); // back again
    EXPECT_EQ(pg->jd, day_number(1, 2, 2025));
    // Two-day periods: 155 steps do not reach a day 400 days on. The first
    // step reaches the first period of the view bounds (1 December of the
    // year before), the others move by two days.
    pg->frame[1] = 2;
    pg->jd = sched_first_jd;
    pg->ndays = 2;
    EXPECT_EQ(scroll_period_to_day(sched_first_jd + 400), 0);
    EXPECT_EQ(pg->jd, day_number(1, 12, 2024) + 2 * 154);
    // Past the schedule's first day nothing moves.
    pg->jd = sched_first_jd;
    EXPECT_EQ(scroll_period_to_day(sched_first_jd - 20), 0);
    EXPECT_EQ(pg->jd, sched_first_jd);
}

TEST_F(RowFill, CursorCellHalvesAndTheRowClamp) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    count_page_rows();
    compute_grid_margins();                         // the layout the geometry reads
    page_area = {0, 0, 399, row_y(1) + 3 * 24 - 1}; // the heading row and three rows
    cursor_col = 1;
    cursor_row = 1;
    // Column 1 starts after the 80-pixel heading column and is 80 wide.
    int left = column_x(1);
    EXPECT_EQ(column_x(2), left + 80);
    EXPECT_EQ(cursor_cell_half_at(left + 10), left + 80);
    EXPECT_EQ(cursor_half, 1);
    cursor_cell_half_at(left + 50);
    EXPECT_EQ(cursor_half, 2);
    EXPECT_EQ(cursor_cell_rc.top, row_y(1));
    // Two rows, scrolled by one: the rows left do not fill three: scroll up.
    b.page1->scrly = 1;
    cursor_row = 2;
    EXPECT_EQ(clamp_cursor_row(), 1);
    EXPECT_EQ(b.page1->scrly, 0);
    EXPECT_EQ(cursor_row, 1);
    // Not scrolled: the cursor row comes back to the last row.
    cursor_row = 7;
    EXPECT_EQ(clamp_cursor_row(), 0);
    EXPECT_EQ(cursor_row, 2);
}

} // namespace
