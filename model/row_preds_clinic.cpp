// The fill of clinic weeks on block pages: after a value was put into one
// block of a person, the rhythm of the person's clinic weeks is found and
// the other blocks of that rhythm are filled.
//
// The rhythm is an interval of blocks: the person's own when set, else the
// distance to the nearest block holding the same value, else the interval
// the block's hits stand out for, else the one most of the staff use.
// Pages of 48 or more blocks (weeks) use intervals of 4 to 6, shorter ones
// (two-week blocks) 2 to 3.
#include <cstdlib>
#include <initializer_list>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"

namespace {

// The work of one fill.
struct clinic_fill {
    staff_rec *p;
    int count;               // the page's blocks
    int k, v, w;             // the block, the value put there, the value looked for
    int lo, hi;              // the blocks changed
    int16_t old[MAX_BLOCKS]; // the person's block values before the fill
};

void put_block(clinic_fill &f, int t, int value) {
    if (t < 1 || t > f.count || f.p->block_svc[t] == value) return;
    set_day_span(t, f.p->days, value, 0);
    f.p->block_svc[t] = (int16_t)value;
    if (!f.lo || t < f.lo) f.lo = t;
    if (t > f.hi) f.hi = t;
}

int on_grid(const staff_rec *p, int t) {
    int c = p->clinic_interval;
    return c && ((t - p->clinic_first_block - 1) % c + c) % c == 0;
}

// Some run of d blocks from block 1, 11 or 21 spans 21 to 35 days.
int interval_spans_weeks(int d) {
    for (int s : {1, 11, 21}) {
        if (s + d > cpg->block_count + 1 || s + d >= MAX_BLOCKS) continue;
        int days = cpg->block_starts[s + d] - cpg->block_starts[s];
        if (days >= 21 && days <= 35) return 1;
    }
    return 0;
}

// Every block on the grid of interval d through block k takes v.
void fill_grid(clinic_fill &f, int d) {
    if (d < 1 || !interval_spans_weeks(d)) return;
    int first = f.k % d ? f.k % d : d;
    int positions = 0, held_w = 0, values[MAX_BLOCKS], distinct = 0;
    for (int g = first; g <= f.count; g += d) {
        positions++;
        int x = f.p->block_svc[g];
        held_w += x == f.w;
        int seen = 0;
        for (int i = 0; i < distinct && !seen; i++) seen = values[i] == x;
        if (!seen && x) values[distinct++] = x;
    }
    if (positions < 4 * distinct) return;
    if (f.v == 0 && held_w <= 1) return;
    for (int g = first; g <= f.count; g += d) put_block(f, g, f.v);
}

// The hits of every interval from the nearest block n: blocks holding v at
// a distance from n that is a multiple of the interval.
void count_hits(const clinic_fill &f, int n, int mlo, int mhi, int hits[8]) {
    for (int m = mlo; m <= mhi; m++) {
        hits[m] = 0;
        for (int j = 1; j <= f.count; j++)
            if (j != n && f.p->block_svc[j] == f.v && abs(j - n) % m == 0) hits[m]++;
    }
}

// The interval most of the staff use (4 to 6), 0 when too few people use
// intervals or none is used by twice as many people as the next.
int staff_interval() {
    int uses[8] = {0}, people = 0, filled = 0, index = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        const staff_rec *q = (const staff_rec *)o;
        if (q->kind_field != cpg->staff_type) continue;
        people++;
        int full = 1;
        for (int t = 1; t <= 25 && t <= cpg->block_count && full; t++) full = q->block_svc[t] != 0;
        filled += full;
        int c = q->clinic_interval;
        if (c >= 4 && c <= 6) {
            uses[c]++;
            const char *type = obj_name(OBJ_SKILL, q->kind_field);
            term_printf("%d:  %s   %d  %s\n", ++index, q->name, c, type ? type : "");
        }
    }
    int users = uses[4] + uses[5] + uses[6];
    if (users * 10 < people && filled * 2 > people) return 0;
    int best = 4;
    for (int c = 5; c <= 6; c++)
        if (uses[c] > uses[best]) best = c;
    for (int c = 4; c <= 6; c++)
        if (c != best && uses[best] < 2 * uses[c]) return 0;
    return uses[best] ? best : 0;
}

} // namespace

int fill_clinic_weeks(staff_rec *p, int k, int row, int v, int repaint) {
    if (!p || !cpg || !block_page || col_days != 0) return 0;
    clinic_fill f = {};
    f.p = p;
    f.count = cpg->block_count < MAX_BLOCKS - 2 ? cpg->block_count : MAX_BLOCKS - 2;
    f.k = k;
    f.v = v;
    if (k < 1 || k > f.count) return 0;
    for (int t = 0; t < MAX_BLOCKS; t++) f.old[t] = p->block_svc[t];
    tally_single_row(p);
    if (p->block_split[k] == 1 || p->block_svc[k] != v) return 0;
    f.w = v ? v : f.old[k];
    // The nearest block holding w, before k first at each distance.
    int n = 0;
    for (int dist = 1; dist <= 6 && !n; dist++) {
        if (k - dist >= 1 && p->block_svc[k - dist] == f.w)
            n = k - dist;
        else if (k + dist <= f.count && p->block_svc[k + dist] == f.w)
            n = k + dist;
    }
    int c = p->clinic_interval;
    int big = f.count >= 48;
    int mlo = big ? 4 : 2, mhi = big ? 6 : 3, need = big ? 8 : 4, few_needed = big ? 2 : 1;
    int done = 0;
    if (n && (v || f.old[k])) {
        int d = abs(k - n);
        if (c && !on_grid(p, k)) d = 0;
        if (d >= mlo && d <= mhi) {
            fill_grid(f, d);
            done = 1;
        }
    }
    if (!done && v && n) {
        int hits[8];
        count_hits(f, n, mlo, mhi, hits);
        int standout = 0, standouts = 0, few = 0;
        for (int m = mlo; m <= mhi; m++) {
            if (hits[m] > need) {
                standout = m;
                standouts++;
            }
            if (hits[m] < 5) few++;
        }
        if (standouts > 1) return 0;
        if (standouts == 1 && few >= few_needed) {
            // The rhythm through n, shifted to k; blocks already filled keep
            // their values.
            int m = standout, offset = k - n;
            for (int g = n - (n / m + 1) * m; g <= f.count + 10; g += m) {
                int t = g + offset;
                if (t >= 1 && t <= f.count && !f.old[t]) put_block(f, t, v);
            }
            done = 1;
        }
    }
    if (!done) {
        if (!n && !c) {
            int m = staff_interval();
            if (m) fill_grid(f, m);
        } else if (n && !c) {
            fill_grid(f, abs(k - n));
        } else if (c && !on_grid(p, k)) {
            term_printf("Fill between clinic weeks???  %d   %d  %d\n", k, c, p->clinic_first_block);
            int value = p->block_split[k] == 2 ? p->block_svc2[k] : v;
            int next = k + 1;
            while (next <= f.count && !on_grid(p, next)) next++;
            for (int t = next - c + 1 > k ? next - c + 1 : k + 1; t < next && t <= f.count; t++)
                put_block(f, t, value);
        }
    }
    tally_single_row(p);
    if (repaint && f.lo) redraw_cells(f.lo, row, f.hi, row);
    return f.lo ? f.hi - f.lo + 1 : 0;
}
