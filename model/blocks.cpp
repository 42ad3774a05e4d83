// Block boundaries of block pages.
//
// A recut keeps the custom blocks in the page's saved copy until "Custom"
// restores them; every further recut starts again from that copy. The
// split days that a recut gives its new blocks are stored as 0 (no split
// of its own), so their halves take the default middle.
#include "model/blocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/setup_pages.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "shell/messages.h"
#include "model/change_hooks.h"

unsigned char lock_block_detail;
unsigned char block_window_off;

enum { COL_BLOCKS = 4 }; // the column unit of one block per column

// ============================================================================
// Saved copy and even spread
// ============================================================================

int save_block_starts(page_rec *page) {
    if (!page) return 0;
    if (!page->saved_blocks) {
        page->saved_blocks = (saved_blocks_rec *)local_alloc(sizeof(saved_blocks_rec));
        if (!page->saved_blocks) return 0;
    }
    saved_blocks_rec *s = page->saved_blocks;
    memcpy(s->block_starts, page->block_starts, sizeof s->block_starts);
    memcpy(s->split_days, page->split_days, sizeof s->split_days);
    s->block_count = page->block_count;
    s->jd = page->jd;
    s->ndays = page->ndays;
    return 1;
}

// The step is computed in single precision, so that a year of 365 days in
// 13 blocks steps 28.077022 and its starts fall on whole days the same way
// every time.
int spread_block_dates(page_rec *page, int count, int test) {
    if (!page || count < 1 || count > MAX_BLOCKS - 2) return 0;
    float step = (float)page->ndays / (float)count + 0.0001f;
    int differs = 0;
    for (int i = 0; i <= count; i++) {
        int start = page->jd + (int)((float)i * step);
        if (test) {
            if (page->block_starts[i + 1] != start) differs = 1;
        } else {
            page->block_starts[i + 1] = (int16_t)start;
        }
    }
    return test ? differs : 0;
}

// ============================================================================
// Recut
// ============================================================================

int near_old_boundary(const int16_t *starts, int i, int c, int unit, int type) {
    int v = starts[i];
    if (v == c) return 0;
    if (abs(v - c) < 3 * type) return 1;
    return v < c && c - starts[i - 1] - unit < 3 * type;
}

// Puts the saved copy back over the page's blocks.
static void restore_saved(page_rec *pg) {
    const saved_blocks_rec *s = pg->saved_blocks;
    memcpy(pg->block_starts, s->block_starts, sizeof pg->block_starts);
    memcpy(pg->split_days, s->split_days, sizeof pg->split_days);
    pg->block_count = s->block_count;
    pg->col_unit = COL_BLOCKS;
    set_cur_page_units(nullptr, 1);
}

// Removes start i (the starts and split days after it move down).
static void remove_start(page_rec *pg, int i, int *nstarts) {
    for (int k = i; k < *nstarts && k + 1 < MAX_BLOCKS; k++) {
        pg->block_starts[k] = pg->block_starts[k + 1];
        pg->split_days[k] = pg->split_days[k + 1];
    }
    (*nstarts)--;
    pg->block_count--;
}

int recut_blocks(int type) {
    if (!cpg || (key_state(VKEY_MENU) & 0x8000)) return type;
    page_rec *pg = cpg;
    if (pg->saved_blocks) {
        restore_saved(pg);
        if (type == RECUT_CUSTOM) {
            local_free(pg->saved_blocks);
            pg->saved_blocks = nullptr;
            pg->recut_type = 0;
            return RECUT_CUSTOM;
        }
    } else if (type == RECUT_CUSTOM) {
        return RECUT_CUSTOM;
    }
    if (col_days != 0) return type;
    int count = pg->block_count;
    if (count < 1 || count > MAX_BLOCKS - 2) return type;
    int len[MAX_BLOCKS] = {0}, half[MAX_BLOCKS] = {0};
    for (int n = 1; n <= count; n++) {
        len[n] = block_length(n);
        half[n] = block_half(n);
    }
    if (count <= 8 || !save_block_starts(pg)) return type;
    int snaps[MAX_BLOCKS] = {0};
    if (type == RECUT_DAYS) return RECUT_DAYS;
    const int unit = type == RECUT_4WEEKS ? 28 : 7 * type;
    const int h = unit / 2;
    pg->bldz[0] = pg->bldz[1] = pg->bldz[2] = 0;

    // Cutting: old blocks are taken in groups of at least one unit.
    int16_t starts[MAX_BLOCKS] = {0};
    int made = 0, merges = 0;
    int a = pg->jd;
    const int end_day = pg->jd + pg->ndays;
    for (int n = 1; n <= count && made < MAX_BLOCKS - 2;) {
        int first_old = n, f = len[n++];
        while (f < unit && n <= count) {
            f += len[n++];
            merges++;
        }
        const int single_first = first_old == 1 && n == 2;
        const int group_end = a + f;
        int q = f / unit, r = f % unit;
        int halves = merges == 0 && q == 2 && r > 0;
        if (r > h + 1) {
            q++;
            r = 0;
            if (q == 2) halves = 1;
        } else if (halves) {
            r = 0;
        }
        for (int j = 0; j < q && made < MAX_BLOCKS - 2; j++) {
            if (j == q - 1 && !single_first) {
                a += r;
                r = 0;
            }
            starts[++made] = (int16_t)a;
            a += halves ? half[first_old] : unit;
            if (a > group_end) a = group_end;
            if (j == 0 && single_first) {
                a += r;
                r = 0;
                if (a > group_end) a = group_end;
            }
        }
        a = group_end;
    }
    const int old_count = count;
    int16_t old_starts[MAX_BLOCKS];
    memcpy(old_starts, pg->saved_blocks->block_starts, sizeof old_starts);
    memset(pg->block_starts + 1, 0, sizeof(int16_t) * (MAX_BLOCKS - 1));
    memset(pg->split_days, 0, sizeof pg->split_days);
    for (int i = 1; i <= made; i++) pg->block_starts[i] = starts[i];
    pg->block_starts[made + 1] = (int16_t)end_day;
    pg->block_count = made;

    // Clean-up and snapping to the old boundaries.
    int nstarts = made + 1;
    for (int i = 1; i < nstarts;) {
        if (pg->block_starts[i + 1] - pg->block_starts[i] < 4 && nstarts > 2) {
            // A short first block takes in the second, so that the page's
            // first day stays the start of a block.
            remove_start(pg, i == 1 ? 2 : i, &nstarts);
            continue;
        }
        int snapped = 0;
        if (i > 1 && snaps[i] < 3 && merges == 0) {
            for (int n = 1; n <= old_count && !snapped; n++) {
                int cand[2] = {old_starts[n], old_starts[n] + half[n]};
                for (int c : cand) {
                    // A snap never moves a start onto or past a neighbour.
                    if (c <= pg->block_starts[i - 1] || c >= pg->block_starts[i + 1]) continue;
                    if (near_old_boundary(pg->block_starts, i, c, unit, type)) {
                        pg->block_starts[i] = (int16_t)c;
                        snaps[i]++;
                        snapped = 1;
                        break;
                    }
                }
            }
        }
        if (!snapped) i++;
    }
    pg->col_unit = COL_BLOCKS;
    set_cur_page_units(nullptr, 1);

    // A recut that changes (almost) nothing is taken back.
    if (pg->block_count == old_count) {
        int same = 0;
        for (int i = 1; i <= old_count; i++)
            if (pg->block_starts[i] == old_starts[i]) same++;
        if (same >= old_count - 1) return recut_blocks(RECUT_CUSTOM);
    }
    if (pg->saved_blocks) pg->recut_type = (uint8_t)type;
    return RECUT_CUSTOM;
}

// ============================================================================
// Block count and refit
// ============================================================================

// The first day index of every view column.
static void note_column_indexes(int *index) {
    for (int c = 0; c < MAX_BLOCKS; c++) index[c] = column_day_index(c);
    index[MAX_BLOCKS] = index[MAX_BLOCKS - 1];
}

int set_block_count(int count) {
    if (!cpg || !block_page || count < 1 || count > MAX_BLOCKS - 1 || count == cpg->block_count) return 0;
    page_rec *pg = cpg;
    int old_index[MAX_BLOCKS + 1];
    note_column_indexes(old_index);
    const int old = pg->block_count;
    int yes = 1;
    if (spread_block_dates(pg, old, 1)) {
        char text[300];
        int diff = abs(count - old);
        snprintf(
            text, sizeof text,
            "\rReset dates along the top of the block schedule to span a year?\r\r'No' %s the schedule by %d "
            "block%s and leaves other columns as is.",
            count > old ? "extends" : "shortens", diff, diff > 1 ? "s" : "");
        yes = ask_yes_no(text);
        if (cancelled) return 0;
    }
    pg->block_count = count;
    block_window_off = 1;
    if (yes) {
        spread_block_dates(pg, count, 0);
        sync_setup_block_pages();
        remap_block_assignments(1, old, old_index);
    } else {
        for (int i = old + 2; i <= count + 1; i++)
            pg->block_starts[i] = (int16_t)(pg->block_starts[i - 1] + 1);
        pg->ndays = c2jd(count + 1) - pg->jd;
    }
    sync_setup_block_pages();
    set_cur_page_units(nullptr, 1);
    if (col_days == 0) compute_tallies(pg->col_unit);
    full_redraw();
    refresh_all_views();
    block_window_off = 0;
    return 1;
}

int refit_block_dates(int keep_inner) {
    if (!cpg || col_days != 0) return 0;
    page_rec *pg = cpg;
    int old_index[MAX_BLOCKS + 1];
    note_column_indexes(old_index);
    int16_t before[MAX_BLOCKS];
    memcpy(before, pg->block_starts, sizeof before);
    unsigned char lock = lock_block_detail;
    lock_block_detail = 0;
    const int count = pg->block_count;
    if (!keep_inner) {
        spread_block_dates(pg, count, 0);
    } else if (count + 1 < MAX_BLOCKS) {
        pg->block_starts[1] = (int16_t)pg->jd;
        pg->block_starts[count + 1] = (int16_t)(pg->jd + pg->ndays);
    }
    remap_block_assignments(1, count, old_index);
    lock_block_detail = lock;
    compute_tallies(pg->col_unit);
    int lo = 0, hi = 0;
    for (int n = 1; n <= count + 1 && n < MAX_BLOCKS; n++)
        if (pg->block_starts[n] != before[n]) {
            if (!lo) lo = n;
            hi = n;
        }
    if (lo) redraw_cells(lo, 0, hi < count ? hi : count, 0);
    return 1;
}

// ============================================================================
// Remapping persons' day arrays
// ============================================================================

// Writes a value over a column's span (both halves or one), whatever the
// view: the remap keeps the day arrays in step with the blocks even in the
// all-staff view.
static void write_span(int col, day_array_rec *days, int value, int half) {
    int span[2];
    col_day_span(col, half, span);
    for (int i = span[0] < 1 ? 1 : span[0]; i < span[1] && i <= DAY_LAST_INDEX; i++)
        days->v[i] = (int16_t)value;
}

void remap_block_layer(int first, int last, const int16_t *services, const int16_t *halves,
                       const uint8_t *splits, day_array_rec *days, const int *old_index) {
    if (!days) return;
    day_array_rec copy = *days;
    for (int n = first; n <= last && n < MAX_BLOCKS - 1; n++) {
        switch (splits[n]) {
        case 0:
            write_span(n, days, services[n], 0);
            break;
        case 2:
            write_span(n, days, services[n], 1);
            write_span(n, days, halves[n], 2);
            break;
        case 1: {
            int c = column_day_index(n), d = column_day_index(n + 1);
            if (d >= DAY_ARRAY_LEN - 4 || c < 1) break;
            int o = old_index[n];
            if (o >= c && o >= 1 && o <= DAY_LAST_INDEX)
                for (int i = c; i < o; i++) days->v[i] = copy.v[o];
            int e = old_index[n + 1] - 1;
            if (e < d && e >= 1 && e <= DAY_LAST_INDEX)
                for (int i = e; i < d && i <= DAY_LAST_INDEX; i++) days->v[i] = copy.v[e];
            break;
        }
        default:
            break;
        }
    }
}

// Whether the block page of a staff type asks for its persons to follow
// the current page's blocks (BINI).
static int type_follows(int staff_type) {
    page_rec *p = find_skill_page(staff_type);
    return p && p->bini;
}

void remap_block_assignments(int first, int last, const int *old_index) {
    if (lock_block_detail || !cpg || last >= MAX_BLOCKS) return;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (p->kind_field != cpg->staff_type && !type_follows(p->kind_field)) continue;
        if (!p->days) p->base_days = p->days = new_day_array(p->id);
        remap_block_layer(first, last, p->block_svc, p->block_svc2, p->block_split, p->days, old_index);
        remap_block_layer(first, last, p->xc_block_svc, p->xc_block_svc2, p->xc_block_split, p->xc_days,
                          old_index);
    }
}

// The day layer's value at the first day of a column's span (half 0 whole,
// 1 and 2 the halves); with any set, the first non-zero one of the span.
static int span_value(const day_array_rec *days, int col, int half, int any) {
    int span[2];
    col_day_span(col, half, span);
    for (int i = span[0] < 1 ? 1 : span[0]; i < span[1] && i <= DAY_LAST_INDEX; i++)
        if (!any || days->v[i]) return days->v[i];
    return 0;
}

void xc_blocks_from_days(staff_rec *p) {
    if (!p || !cpg || !block_view) return;
    for (int n = 1; n <= cpg->cols && n < MAX_BLOCKS; n++) {
        int a = 0, b = 0;
        if (p->xc_days) {
            int by_day = p->block_split[n] == 1;
            a = span_value(p->xc_days, n, by_day ? 0 : 1, by_day);
            b = by_day ? a : span_value(p->xc_days, n, 2, 0);
        }
        p->xc_block_svc[n] = (int16_t)a;
        p->xc_block_svc2[n] = (int16_t)b;
        p->xc_block_split[n] = a != b ? 2 : 0;
    }
}
