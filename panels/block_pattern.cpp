// Block patterns of a block page.
#include "panels/block_pattern.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/view_flags.h"

enum { LAST_BLOCK_MIN = 15 };

// One block per calendar month over the page's days.
static void month_blocks(page_rec *pg) {
    int end = pg->jd + pg->ndays;
    int n = 0;
    int start = pg->jd;
    while (start < end && n < MAX_BLOCKS - 2) {
        pg->block_starts[++n] = (int16_t)start;
        date_rec d;
        day_to_date(start, &d);
        int month = d.month == 12 ? 1 : d.month + 1;
        int year = day_year(start) + (d.month == 12 ? 1 : 0);
        start = day_number(1, month, year);
    }
    if (n > 1 && end - pg->block_starts[n] < LAST_BLOCK_MIN) n--;
    pg->block_count = n;
    pg->block_starts[n + 1] = (int16_t)end;
}

int set_block_pattern(win_rec *, int, int pattern) {
    if (!cpg || cpg->kind_field != PAGE_BLOCK || pattern < 0 || pattern > PATTERN_MONTHS) return 0;
    if (pattern == PATTERN_MONTHS) month_blocks(cpg);
    cpg->col_unit = (uint8_t)pattern;
    set_cur_page_units(nullptr, 1);
    page_col_count = table_col_count = cpg->cols;
    assign_change_count++;
    return 1;
}
