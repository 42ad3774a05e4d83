// The calendar's view of the open schedule's pages and persons: the block
// pages' span, the current page's columns and blocks.
//
// Block starts are day numbers; entries 1 to the block count + 1 of a block
// page are used, the last one being the day after the last block.
#include "model/calendar_pages.h"

#include "model/block_window.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/view_flags.h"

int block_pages_span(int *lo, int *hi) {
    *lo = *hi = 0;
    int any = 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        if (o->kind_field != PAGE_BLOCK) continue;
        page_rec *pg = (page_rec *)o;
        if (!any || pg->jd < *lo) *lo = pg->jd;
        if (!any || pg->jd + pg->ndays > *hi) *hi = pg->jd + pg->ndays;
        any = 1;
    }
    return any;
}

int page_middle_day() {
    return cpg ? cpg->jd + cpg->ndays / 2 : 0;
}

int first_staff_tally_unset() {
    staff_rec *first = (staff_rec *)staff_list;
    return first && first->tally.range_first == 0;
}

// The persons keep no cached year figure of their own yet.
void mark_year_figures_stale() {}

// ============================================================================
// Blocks
// ============================================================================

// The week (1, 2, ...) of a day within the block that holds it; 0 before
// the first block.
int week_of_block(int jd, const page_rec *page) {
    if (!page) return 0;
    int s = 0;
    for (int i = 1; i <= page->block_count && i < MAX_BLOCKS; i++) {
        if (page->block_starts[i] > jd) break;
        s = page->block_starts[i];
    }
    if (!s) return 0;
    return (jd - s + 7) / 7;
}

// Days in column n.
int block_length(int n) {
    if (col_days) return col_days;
    if (!cpg || n < 0 || n + 1 >= MAX_BLOCKS) return 0;
    if (cpg->block_starts[n + 1] == 0) return 0;
    return cpg->block_starts[n + 1] - cpg->block_starts[n];
}

// The length of block n's first half: its stored split day when that lies
// inside the block (a stored value outside it is cleared), else the middle.
int block_half(int n) {
    int len = block_length(n);
    if (col_days == 0 && cpg && n >= 0 && n < MAX_BLOCKS) {
        int split = cpg->split_days[n];
        if (split > 0 && split < len) return split;
        cpg->split_days[n] = 0;
    }
    return (len + 1) / 2;
}

// ============================================================================
// Day indexes and view columns of the current page
// ============================================================================

int page_to_sched_index(int index) {
    if (!cpg || block_view) return index;
    return index + cpg->jd - sched_first_jd;
}

int sched_to_page_index(int index) {
    if (!cpg) return index;
    return index + sched_first_jd - cpg->jd;
}

// The day at the left edge of a view column; 0 without a current page.
int c2jd(int cx) {
    if (!cpg) return 0;
    if (col_days == 1) return cpg->jd + cx - 1;
    if (col_days == 0) {
        int past_end = cx > cpg->block_count + 1 || cx >= MAX_BLOCKS;
        if (cx < 0 || cx > 1164) {
            term_printf("c2jd ERR:  cx=%d\n", cx);
            past_end = 1;
        }
        if (past_end) return cpg->jd + cpg->ndays;
        return cpg->block_starts[cx];
    }
    int jd = cpg->jd + col_days * (cx - 1);
    if (weekday_masked && cursor_row > 0 && cur_row && !person_view)
        jd += ((service_rec *)cur_row)->week_offset;
    return jd;
}

int column_day_index(int cx) {
    return c2jd(cx) - sched_first_jd + 1;
}

// The day shown in a column's heading cell (the page's id for column 0),
// with a block page held to its academic-year window.
int column_first_day(int cx) {
    if (!cpg) return 0;
    int held = set_block_year_window(1);
    int jd = cx == 0 ? cpg->id : c2jd(cx);
    if (held) set_block_year_window(0);
    return jd;
}

// The view column that shows a day; 0 on block columns for a day on or
// after the end of the last block.
int day_to_column(int jd) {
    if (!cpg) return 0;
    int held = set_block_year_window(1);
    int cx;
    if (col_days == 1) {
        cx = jd - cpg->jd + 1;
    } else if (col_days == 0) {
        int last = cpg->block_count + 1 < MAX_BLOCKS ? cpg->block_count + 1 : MAX_BLOCKS - 1;
        cx = jd < cpg->block_starts[2] ? 1 : 0;
        for (int i = 2; i <= last && !cx; i++)
            if (cpg->block_starts[i] > jd) cx = i - 1;
    } else {
        cx = (jd - cpg->jd) / col_days + 1;
    }
    if (held) set_block_year_window(0);
    return cx;
}

// The view column of a schedule day index.
int sched_index_to_view(int index) {
    if (!cpg) return index;
    if (!block_view) return sched_to_page_index(index);
    for (int i = 2; i <= cpg->cols + 1; i++)
        if (column_day_index(i) > index) return i - 1;
    return index;
}
