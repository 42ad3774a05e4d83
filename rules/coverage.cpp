// Coverage of a coverage row by the people beyond its site's own lines.
// See coverage.h.
//
// Quarter-hour slots run over two days (0-191) so that a span past
// midnight stays one run.
#include "rules/coverage.h"

#include "model/objects.h"
#include "model/times.h"
#include "rules/conflicts.h"
#include "rules/staffing.h"

enum { SLOTS = 2 * 96 };

// Adds 1 over a line's span on a day (an overnight span continues past 96).
static void add_span(int *slots, int start, int end) {
    if (end <= start) end += 96;
    for (int q = start; q < end && q < SLOTS; q++)
        if (q >= 0) slots[q]++;
}

int coverage_state_of(const service_rec *row, int index) {
    if (!row || row->call_type != COVERAGE_ROW || index < 1 || index > DAY_LAST_INDEX) return CV_NONE;
    int s, e, os, oe;
    day_shift_times(row, index, &s, &e, &os, &oe);
    int early = e < 48 && e > s;
    if (s < 20) s += 96;
    if (e <= s) e += 96;
    int site = row->parent;
    int slots[SLOTS] = {0};
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        if (l == row || l->call_type == COVERAGE_ROW || !l->days || l->call_type == 0) continue;
        if (site && line_site_id(l) == site) continue; // the site's own lines do not count
        int ls, le;
        day_shift_times(l, index, &ls, &le, &os, &oe);
        int from = index;
        if (early && le <= ls) { // an overnight line counts from the previous day
            from = index - 1;
            ls = 0;
        }
        if (from < 1) continue;
        int who = l->days->v[from];
        staff_rec *p = who > 0 ? (staff_rec *)find_obj(OBJ_STAFF, who) : nullptr;
        if (!p || !id_in_list(site, p->sites, MAX_SITES)) continue;
        add_span(slots, ls, le);
    }
    int covered = 0, total = 0;
    for (int q = s; q < e && q < SLOTS; q++, total++)
        if (slots[q] > 0) covered++;
    return covered == total ? CV_COVERED : covered ? CV_PARTLY : CV_UNCOVERED;
}
