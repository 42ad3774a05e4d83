// The periods that the view's columns fall into.
//
// Pages whose rows are services and clinic pages with a period setup give
// N-day periods or calendar months; a provider-group schedule's pages
// their own span; otherwise block pages give their blocks, and with none a
// row's run of equal day values around the day stands for its period.
#include "model/periods.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"

unsigned char split_halves_option;
int (*view_period_hook)(int flags);

static int set_view_period(int flags) {
    return view_period_hook ? view_period_hook(flags) : 0;
}

int page_period_kind(const page_rec *p) {
    return p ? p->frame[FR_KIND] : 0;
}

int page_period_shift(const page_rec *p) {
    return p ? p->frame[FR_SHIFT] : 0;
}

// The range of the block period holding a day, 0 when none.
static int block_period_at(int jd, int *first, int *end) {
    int out[4];
    if (block_periods(0, jd, jd, out, nullptr, 4, nullptr, nullptr) < 2) return 0;
    *first = out[0];
    *end = out[1];
    return *end > *first;
}

int set_tally_ranges() {
    int first = sched_first_jd, end = sched_last_jd + 1;
    int by_type = 0;
    if (cpg && (cpg->kind_field == PAGE_CALL || cpg->kind_field == PAGE_SHIFT) && !acad_sched) {
        first = year_first_jd ? year_first_jd : sched_first_jd;
        end = (year_last_jd ? year_last_jd : sched_last_jd) + 1;
    } else if (cpg && cpg->kind_field == PAGE_SHIFT) {
        first = cpg->jd;
        end = cpg->jd + cpg->ndays;
        if (page_period_kind(cpg) > 0 && cursor_col > 0) block_period_at(c2jd(cursor_col), &first, &end);
    } else if (acad_sched) {
        by_type = 1;
    }
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        int a = first, b = end;
        if (by_type) {
            const page_rec *bp = find_skill_page(p->kind_field);
            if (bp) {
                a = bp->jd;
                b = bp->jd + bp->ndays;
            }
        }
        p->tally.range_first = a;
        p->tally.range_end = b;
    }
    return ++assign_change_count;
}

enum {
    COL_BLOCKS = 4,
    PERIOD_SCROLL_STEPS = 155,
    PERIOD_ID = -11,      // the id of a period that is no block
    MONTH_LEAD_DAYS = 35, // months are counted from this many days before the page
};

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

// The first of the month holding a day.
static int month_start(int jd) {
    return jd - day_of_month(jd) + 1;
}

// Pages whose rows are services and clinic pages count their periods from
// the period setup: N-day periods from the origin, or calendar months.
// Returns the number of values put, or -1 when the page has no period.
static int page_setup_periods(int from, int to, int *out, int *ids, int *n, int max) {
    int len = page_period_kind(cpg);
    if (len < 1) return -1;
    if (len != 1) {
        int start = acad_sched ? first_block_page_day() : day_number(1, 12, first_year - 1);
        int offset = page_period_shift(cpg);
        if (acad_sched && offset && len >= 3 && len <= 9) start -= len;
        int shift = cpg->pero < 0 && acad_sched ? 0 : cpg->pero;
        start += offset + shift * len;
        put(out, ids, n, max, start, PERIOD_ID);
        put(out, ids, n, max, start + len, PERIOD_ID);
        return *n;
    }
    int m = month_start(cpg->jd - MONTH_LEAD_DAYS);
    if (from != to) {
        for (; m < to && m < sched_last_jd + 31; m = month_start(m + 31))
            if (m >= from && !put(out, ids, n, max, m, PERIOD_ID)) break;
        return *n;
    }
    int first = month_start(from), next = month_start(first + 31);
    put(out, ids, n, max, first, PERIOD_ID);
    put(out, ids, n, max, next < sched_last_jd ? next : sched_last_jd, PERIOD_ID);
    return *n;
}

int block_periods(int type, int from, int to, int *out, int *ids, int max, obj_rec *row, page_rec **found) {
    if (found) *found = nullptr;
    if (!out || max < 1) return 0;
    int n = 0;
    if (cpg && (svc_rows || clinic_page) && page_setup_periods(from, to, out, ids, &n, max) >= 0) {
        out[n] = 0;
        if (ids) ids[n] = 0;
        return n;
    }
    if (cpg && provider_group) {
        put(out, ids, &n, max, cpg->jd, 0);
        put(out, ids, &n, max, cpg->jd + cpg->ndays, 0);
        out[n] = 0;
        if (ids) ids[n] = 0;
        return n;
    }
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
        set_view_period(VP_APPLY | VP_STAY | (day < jd ? VP_PREV : VP_NEXT));
        int before_first = cpg->jd < sched_first_jd && (!acad_sched || day < sched_first_jd + 10);
        if (cpg->jd == jd || before_first) {
            cpg->jd = jd;
            cpg->ndays = ndays;
            return 0;
        }
    }
    return day >= cpg->jd && day < cpg->jd + cpg->ndays;
}
