// Block-view cells, staffing lists and line grouping. See block_cells.h.
//
// A column's cell is decided from the values of its days: one distinct
// value is that service; two runs filling the column, the first exactly as
// long as the column's half (rounded up), make a split when that half is
// longer than 5 days (a one-week column only with the seven-day option);
// anything else is a mix shown by its most frequent value.
#include "tally/block_cells.h"
#include "tally/clinic_tally.h"

#include <cstring>
#include <vector>

#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "shell/settings.h"

unsigned char seven_day_split;

// ============================================================================
// Column cells
// ============================================================================

enum { MAX_VALUES = 50 };

// The cell of one column's days [a, b): main, second and split.
static void decide_cell(const int16_t *days, int a, int b, int half, int week_col, int xc, int16_t *main,
                        int16_t *second, uint8_t *split) {
    int vals[MAX_VALUES], freq[MAX_VALUES], firsts[MAX_VALUES], nv = 0, runs = 0, first_run = 0;
    for (int i = a; i < b; i++) {
        int v = days[i];
        if (i == a || v != days[i - 1]) {
            runs++;
            if (runs == 2) first_run = i - a;
        }
        if (!v) continue;
        int k = 0;
        while (k < nv && vals[k] != v) k++;
        if (k == nv) {
            if (nv == MAX_VALUES) continue;
            vals[nv] = v;
            freq[nv] = 0;
            firsts[nv++] = i;
        }
        freq[k]++;
    }
    if (runs == 1) first_run = b - a;
    *main = *second = 0;
    *split = CELL_ONE;
    if (nv == 0) return;
    if (nv == 1) {
        *main = (int16_t)vals[0];
        return;
    }
    if (nv == 2 && runs == 2 && first_run == half && (half > 5 || (week_col && seven_day_split))) {
        *main = (int16_t)days[a];
        *second = (int16_t)days[b - 1];
        *split = CELL_SPLIT;
        return;
    }
    int m = 0;
    for (int k = 1; k < nv; k++)
        if (freq[k] > freq[m]) m = k;
    int s = -1;
    for (int k = 0; k < nv; k++)
        if (k != m && (s < 0 || freq[k] >= freq[s])) s = k;
    int mi = m, si = s;
    if (xc && s >= 0 && firsts[s] < firsts[m]) {
        mi = s;
        si = m;
    }
    *main = (int16_t)vals[mi];
    *second = (int16_t)(si >= 0 ? vals[si] : 0);
    *split = CELL_MIXED;
}

// A repeating cycle of 3, 4 or 5 columns among the first 12 plain columns
// of a row of mostly one- or two-week blocks.
static void find_cycle(staff_rec *p, const int16_t *main, const uint8_t *split, int cols, int week1,
                       int week2) {
    p->tally.cycle_len = p->tally.cycle_phase = 0;
    if (!((cols >= 50 && week1 > 40 && week1 < 60) || (cols >= 25 && week2 > 20 && week2 < 30))) return;
    int idx[12], n = 0;
    for (int c = 1; c <= cols && n < 12; c++)
        if (!split[c] && main[c]) idx[n++] = c;
    for (int len = 3; len <= 5; len++) {
        int match = 0, miss = 0;
        for (int k = 0; k < n; k++) {
            int c = idx[k];
            for (int d = c + len; d <= cols; d += len) (main[d] == main[c] ? match : miss)++;
        }
        if (match && match >= 3 * miss) {
            p->tally.cycle_len = (uint8_t)len;
            int phase = n ? idx[0] : 0;
            if (phase > len) phase -= len;
            p->tally.cycle_phase = (uint8_t)phase;
            return;
        }
    }
}

int count_row_cells(const int16_t *days, int first, int ndays, int per_col, int16_t *main, int16_t *second,
                    uint8_t *split, int first_col, int col_limit, staff_rec *p, int xc) {
    if (!days || !main || !second || !split) return 0;
    int col = first_col, used = 0, week1 = 0, week2 = 0;
    int at = first < 1 ? 1 : first;
    while (used < ndays && col <= col_limit && col < MAX_BLOCKS) {
        int len, half;
        if (per_col > 0) {
            len = per_col;
            half = (per_col + 1) / 2;
        } else {
            if (!cpg || col + 1 >= MAX_BLOCKS || !cpg->block_starts[col + 1]) break;
            len = cpg->block_starts[col + 1] - cpg->block_starts[col];
            half = block_half(col);
            at = day_index(cpg->block_starts[col]);
            if (at < 1) at = 1;
        }
        if (len <= 0 || at + len - 1 > DAY_LAST_INDEX) break;
        week1 += len == 7;
        week2 += len == 14;
        decide_cell(days, at, at + len, half, len == 7, xc, &main[col], &second[col], &split[col]);
        used += len;
        at += len;
        col++;
    }
    int written = col - first_col;
    if (p && !xc) find_cycle(p, main, split, col - 1, week1, week2);
    return written;
}

void derive_block_cells(staff_rec *p) {
    if (!p || !cpg || !block_view || person_view) return;
    int cols = cpg->cols < VIEW_COLS ? cpg->cols : VIEW_COLS;
    for (int c = cols + 1; c <= cols + 4 && c < MAX_BLOCKS; c++) {
        p->block_svc[c] = p->block_svc2[c] = 0;
        p->block_split[c] = 0;
    }
    int first = day_index(cpg->jd);
    int per = col_days;
    int16_t empty[DAY_ARRAY_LEN] = {0};
    const int16_t *d = p->days ? p->days->v : empty;
    count_row_cells(d, first, cpg->ndays, per, p->block_svc, p->block_svc2, p->block_split, 1, cols, p, 0);
    const int16_t *x = p->xc_days ? p->xc_days->v : empty;
    count_row_cells(x, first, cpg->ndays, per, p->xc_block_svc, p->xc_block_svc2, p->xc_block_split, 1, cols,
                    nullptr, 1);
}

// ============================================================================
// Staff on a service's day
// ============================================================================

// Whether one of a mixed column's days holds the service.
static int mixed_day_holds(const staff_rec *p, int column, int svc) {
    if (!p->days || !cpg) return 0;
    int a = column_day_index(column), b = column_day_index(column + 1);
    for (int i = a < 1 ? 1 : a; i < b && i <= DAY_LAST_INDEX; i++)
        if (p->days->v[i] == svc) return 1;
    return 0;
}

// The code of the part of a column the person works on the service, -1
// none.
static int person_code(const staff_rec *p, const service_rec *svc, int column) {
    int id = svc->id;
    int code = -1;
    int xc_on = settings.xcov_markers_t != 0;
    // The calendar's columns are days whatever the page's column unit.
    if (block_view && !calendar_view) {
        if (column < 1 || column >= MAX_BLOCKS) return -1;
        int split = p->block_split[column];
        if (p->block_svc[column] == id)
            code = split == CELL_SPLIT ? 1 : split == CELL_MIXED ? 3 : 0;
        else if (split == CELL_SPLIT && p->block_svc2[column] == id)
            code = 2;
        else if (split == CELL_MIXED && mixed_day_holds(p, column, id))
            code = 3;
        if (xc_on) {
            int m = id_in_group(p->xc_block_svc[column], id), s2 = id_in_group(p->xc_block_svc2[column], id);
            // A cross-cover column of one service covers both its parts.
            int whole = m && p->xc_block_split[column] == CELL_ONE;
            if (m || s2) code = (code < 0 ? 0 : code) | (m ? 4 : 0) | (s2 || whole ? 8 : 0);
        }
        return code;
    }
    if (column < 1 || column > DAY_LAST_INDEX) return -1;
    if (p->days && p->days->v[column] == id) code = 0;
    if (xc_on && p->xc_days && id_in_group(p->xc_days->v[column], id)) code = (code < 0 ? 0 : code) | 12;
    return code;
}

int staff_on_service_day(const service_rec *svc, int column, staff_rec **persons, int *codes) {
    if (clinic_page) return staff_on_clinic_day(svc, column, persons, codes);
    int n = 0;
    if (svc)
        for (obj_rec *o = staff_list; o && n < STAFF_LIST_MAX; o = o->next) {
            staff_rec *p = (staff_rec *)o;
            if (cpg && !class_view && cpg->staff_type && p->kind_field != cpg->staff_type &&
                !settings.all_staff_view)
                continue;
            int code = person_code(p, svc, column);
            if (code < 0) continue;
            if (persons) persons[n] = p;
            if (codes) codes[n] = code;
            n++;
        }
    if (persons) persons[n] = nullptr;
    if (codes) codes[n] = 0;
    return n;
}

// The by-service view asks for one service's people column by column, row
// by row: the lists of the service last asked for are kept per column
// until the service, the page, its form or any assignment changes.
struct staff_day_cache {
    int svc = -1, version = -1, lists = -1, form = -1;
    const page_rec *page = nullptr;
    std::vector<std::vector<int16_t>> by_column; // column -> ids; an empty slot not yet counted
    std::vector<uint8_t> counted;
};
static staff_day_cache day_cache;

int nth_staff_on_day(const service_rec *svc, int column, int position) {
    if (!svc || column < 0 || column > DAY_LAST_INDEX) return 0;
    staff_day_cache &c = day_cache;
    int form = (block_view ? 1 : 0) | (clinic_page ? 2 : 0) | (settings.all_staff_view ? 4 : 0) |
               (settings.xcov_markers_t ? 8 : 0) | (class_view ? 16 : 0) | (calendar_view ? 32 : 0);
    if (c.svc != svc->id || c.version != assign_change_count || c.lists != list_change_count ||
        c.page != cpg || c.form != form) {
        c.svc = svc->id;
        c.version = assign_change_count;
        c.lists = list_change_count;
        c.page = cpg;
        c.form = form;
        c.by_column.assign(DAY_LAST_INDEX + 1, {});
        c.counted.assign(DAY_LAST_INDEX + 1, 0);
    }
    if (!c.counted[column]) {
        staff_rec *list[STAFF_LIST_MAX + 1];
        int n = staff_on_service_day(svc, column, list, nullptr);
        for (int i = 0; i < n; i++) c.by_column[column].push_back((int16_t)list[i]->id);
        c.counted[column] = 1;
    }
    const std::vector<int16_t> &ids = c.by_column[column];
    return position >= 0 && position < (int)ids.size() ? ids[position] : 0;
}

static std::vector<int16_t> max_staff;
unsigned char max_staffing_off;

static const page_rec *max_page;            // the page and the assignments the maxima were counted for
static int max_version = -1, max_form = -1; // and the page's view mode and column unit

int max_staff_of(const service_rec *svc) {
    // A page shown by service before anything counted its maxima (the view
    // is on at start) counts them now.
    if (cpg && (max_page != cpg || max_version != assign_change_count ||
                max_form != cpg->view_mode * 16 + cpg->col_unit))
        max_staffing_per_service();
    return svc && svc->id >= 0 && svc->id < (int)max_staff.size() ? max_staff[svc->id] : 0;
}

void max_staffing_per_service() {
    if (max_staffing_off || !cpg) return;
    max_page = cpg;
    max_version = assign_change_count;
    max_form = cpg->view_mode * 16 + cpg->col_unit;
    // A clinic page's rows are clinics.
    int kind = clinic_page ? OBJ_CLINIC : OBJ_SERVICE;
    max_staff.assign(next_obj_id[kind] + 1, 0);
    int first = 1, last;
    if (calendar_view || clinic_page || !block_view) {
        first = day_index(cpg->jd);
        last = first + cpg->ndays - 1;
    } else {
        last = cpg->cols;
    }
    if (first < 1) first = 1;
    for (obj_rec *o = clinic_page ? clinic_list : service_list; o; o = o->next) {
        int best = 0;
        for (int c = first; c <= last && c <= DAY_LAST_INDEX; c++) {
            int n = staff_on_service_day((service_rec *)o, c, nullptr, nullptr);
            if (n > best) best = n;
        }
        if (o->id < (int)max_staff.size()) max_staff[o->id] = (int16_t)best;
    }
}
