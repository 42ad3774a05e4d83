// The periods that the view's columns fall into.
//
// Block pages give their blocks; with none, a row's run of equal day
// values around the day stands for its period. The view and tally periods
// of pages whose rows are services come from the tally engine's period
// settings, which are not built yet: such pages answer from their block
// pages like the others.
#include "model/periods.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "tally/view_period.h"

unsigned char split_halves_option;

enum { COL_BLOCKS = 4, PERIOD_SCROLL_STEPS = 155 };

// A block page whose blocks count: shown on the toolbar strip, with block
// columns, of the staff type asked (0 or -1: any page of more than 3 blocks).
static int page_counts(const page_rec *p, int type, int shown_only) {
    if (p->kind_field != PAGE_BLOCK || p->col_unit != COL_BLOCKS) return 0;
    if (shown_only && !p->on_toolbar) return 0;
    return type > 0 ? p->staff_type == type : p->block_count > 3;
}

int first_block_page_day() {
    int day = sched_last_jd;
    for (obj_rec *o = page_list; o; o = o->next) {
        const page_rec *p = (const page_rec *)o;
        if (p->kind_field == PAGE_BLOCK && p->on_toolbar && p->jd < day) day = p->jd;
    }
    return day;
}

static int put(int *out, int *ids, int *n, int max, int day, int id) {
    if (*n >= max - 1) return 0;
    out[*n] = day;
    if (ids) ids[*n] = id;
    (*n)++;
    return 1;
}

int block_periods(int type, int from, int to, int *out, int *ids, int max, obj_rec *row, page_rec **found) {
    if (found) *found = nullptr;
    if (!out || max < 1) return 0;
    int n = 0;
    int any_shown = 0;
    for (obj_rec *o = page_list; o && !any_shown; o = o->next)
        any_shown = page_counts((const page_rec *)o, type, 1);
    for (obj_rec *o = page_list; o && n == 0; o = o->next) {
        page_rec *p = (page_rec *)o;
        if (!page_counts(p, type, any_shown)) continue;
        int id = p->staff_type;
        for (int k = 1; k <= p->block_count && k + 1 < MAX_BLOCKS; k++) {
            int s = p->block_starts[k], e = p->block_starts[k + 1];
            if (from != to) {
                if (s >= from && s < to) put(out, ids, &n, max, s, id);
                int len = e - s;
                int half = p->split_days[k] > 0 && p->split_days[k] < len ? p->split_days[k] : (len + 1) / 2;
                if (type == -1 && split_halves_option && s + half >= from && s + half < to)
                    put(out, ids, &n, max, s + half, -id);
            } else if (s <= from && from < e) {
                put(out, ids, &n, max, s, id);
                put(out, ids, &n, max, e, id);
            }
        }
        if (n && found) *found = p;
    }
    // No blocks: the run of the row's equal values around the day.
    if (n == 0 && row && row->days) {
        int i = day_index(from);
        if (i >= 1 && i <= DAY_LAST_INDEX) {
            int v = row->days->v[i], a = i, b = i;
            while (a > 10 && row->days->v[a - 1] == v) a--;
            while (b < DAY_LAST_INDEX && row->days->v[b + 1] == v) b++;
            put(out, ids, &n, max, day_of_index(a), 0);
            put(out, ids, &n, max, day_of_index(b) + 1, 0);
        }
    }
    out[n] = 0;
    if (ids) ids[n] = 0;
    return n;
}

// The split byte of the cursor block in one of a person's layers.
static int cursor_split(int xcov) {
    if (!cpg || !block_page || class_view || transposed_view || col_days != 0) return 0;
    if (cursor_col < 1 || cursor_col >= MAX_BLOCKS || cursor_row < 1) return 0;
    select_row(cursor_row);
    if (!cur_row || find_in_list(cur_row->id, staff_list) != cur_row) return 0;
    const staff_rec *p = (const staff_rec *)cur_row;
    return xcov ? p->xc_block_split[cursor_col] : p->block_split[cursor_col];
}

int cursor_split_kind() {
    return cursor_split(0);
}

int cursor_xcov_split_kind() {
    return cursor_split(1);
}

int scroll_period_to_day(int day) {
    if (!cpg) return 0;
    for (int step = 0; step < PERIOD_SCROLL_STEPS; step++) {
        if (day >= cpg->jd && day < cpg->jd + cpg->ndays) return 1;
        int jd = cpg->jd, ndays = cpg->ndays;
        set_view_period(VP_APPLY | (day < jd ? VP_PREV : VP_NEXT));
        int before_first = cpg->jd < sched_first_jd && (!acad_sched || day < sched_first_jd + 10);
        if (cpg->jd == jd || before_first) {
            cpg->jd = jd;
            cpg->ndays = ndays;
            return 0;
        }
    }
    return day >= cpg->jd && day < cpg->jd + cpg->ndays;
}
