// Block patterns of a block page. See block_pattern.h.
//
// Patterns 0 to 4 are the View > Block width commands, which re-cut the
// columns themselves. Pattern 5 lays one block per calendar month; the
// people's block values then move onto the new blocks, and one undo step
// (the old starts, count and unit) takes the whole change back.
#include "panels/block_pattern.h"

#include <cstring>

#include "model/blocks.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "platform/control.h"
#include "platform/window.h"
#include "tally/col_unit_cmd.h"
#include "tally/compute.h"
#include "views/redraw.h"

enum { LAST_BLOCK_MIN = 15, MID_MONTH = 15, UNDO_BLOCK_STARTS = 24 };

// The first day of the month after the day's month.
static int next_month_start(int day) {
    date_rec d;
    day_to_date(day, &d);
    int month = d.month == 12 ? 1 : d.month + 1;
    int year = day_year(day) + (d.month == 12 ? 1 : 0);
    return day_number(1, month, year);
}

int month_block_starts(int first, int ndays, int16_t *starts, int max) {
    if (!starts || max < 3 || ndays < 1) return 0;
    int end = first + ndays;
    int n = 1;
    starts[1] = (int16_t)first;
    date_rec d;
    day_to_date(first, &d);
    int start = next_month_start(first);
    // A page that begins after the middle of a month keeps the rest of that
    // month in its first block.
    if (d.day > MID_MONTH) start = next_month_start(start);
    while (start < end && n < max - 2) {
        starts[++n] = (int16_t)start;
        start = next_month_start(start);
    }
    if (n > 1 && end - starts[n] < LAST_BLOCK_MIN) n--;
    starts[n + 1] = (int16_t)end;
    return n;
}

int set_block_pattern(win_rec *dialog, int item, int value) {
    int pattern = value;
    if (dialog && item > 0) {
        win_rec *c = get_item(dialog, item);
        if (c) pattern = list_get_sel(c);
    }
    if (!cpg || cpg->kind_field != PAGE_BLOCK || pattern < 0 || pattern > PATTERN_MONTHS) return 0;
    if (pattern == cpg->col_unit) return 0;
    if (pattern < PATTERN_MONTHS) return column_unit_command(pattern);

    page_rec *pg = cpg;
    int16_t starts[MAX_BLOCKS] = {0};
    int count = month_block_starts(pg->jd, pg->ndays, starts, MAX_BLOCKS);
    if (count < 1) return 0;
    if (item < 0) {
        // The reader: only the pattern is laid.
        memcpy(pg->block_starts, starts, sizeof starts);
        pg->block_count = count;
        pg->col_unit = PATTERN_MONTHS;
        return 1;
    }
    int old_index[MAX_BLOCKS + 1];
    for (int c = 0; c < MAX_BLOCKS; c++) old_index[c] = column_day_index(c);
    old_index[MAX_BLOCKS] = old_index[MAX_BLOCKS - 1];
    int changed = count != pg->block_count ||
                  memcmp(starts + 1, pg->block_starts + 1, sizeof(int16_t) * (size_t)(count + 1)) != 0;
    if (changed) undo_push(UNDO_BLOCK_STARTS, nullptr, pg->col_unit + 1, 0);
    memcpy(pg->block_starts, starts, sizeof starts);
    pg->block_count = count;
    pg->col_unit = PATTERN_MONTHS;
    set_cur_page_units(nullptr, 1);
    page_col_count = table_col_count = pg->cols;
    remap_block_assignments(1, count, old_index);
    mark_modified();
    compute_tallies(PATTERN_MONTHS);
    full_redraw();
    refresh_all_views();
    return 1;
}
