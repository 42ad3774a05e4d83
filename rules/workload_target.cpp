// A person's own workload target. See workload_target.h.
//
// While staff submit the number of shifts or hours they want (the header's
// WVGT), a person also keeps a table of dated targets: pairs of a day
// number and a target in ptgt_list, ended by a zero day, up to 40 pairs.
// The target in force is the last one dated inside the current page.
#include "rules/workload_target.h"

#include "model/calendar.h"
#include "model/memory.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "schedfile/header.h"

enum { DATED_TARGETS_MAX = 40, PTGT_LIST_INTS = 162 };

// The page's view window: its first day and the day past its last.
static int window(int *end) {
    if (!cpg) {
        *end = 0;
        return 0;
    }
    *end = cpg->jd + cpg->ndays;
    return cpg->jd;
}

int staff_workload_target(const staff_rec *p) {
    if (!p) return 0;
    if (!sch_hdr.wvgt || !p->ptgt_list || !p->ptgt_list[0]) return p->ptgt;
    int end, first = window(&end), target = 0;
    for (int i = 0; i < 2 * DATED_TARGETS_MAX && p->ptgt_list[i]; i += 2)
        if (p->ptgt_list[i] >= first && p->ptgt_list[i] < end) target = p->ptgt_list[i + 1];
    return target;
}

// The first 1st of a month inside the page's window (its first day when
// none is).
static int first_of_month_in_window() {
    int end, first = window(&end);
    for (int d = first; d < end; d++)
        if (day_of_month(d) == 1) return d;
    return first;
}

int set_person_target(staff_rec *p, int target, int day) {
    if (!p) return 0;
    int changed = p->ptgt != target;
    p->ptgt = target;
    if (!sch_hdr.wvgt) return changed;
    if (!day) day = first_of_month_in_window();
    if (!day) return changed;
    if (!p->ptgt_list) p->ptgt_list = (int32_t *)local_alloc(PTGT_LIST_INTS * sizeof(int32_t));
    if (!p->ptgt_list) return changed;
    int32_t *t = p->ptgt_list;
    // Entries dated before the schedule's first day go.
    int n = 0;
    for (int i = 0; i < 2 * DATED_TARGETS_MAX && t[i]; i += 2)
        if (t[i] >= sched_first_jd) {
            t[n] = t[i];
            t[n + 1] = t[i + 1];
            n += 2;
        }
    t[n] = 0;
    for (int i = 0; i < n; i += 2)
        if (t[i] == day) {
            if (t[i + 1] != target) changed = 1;
            t[i + 1] = target;
            return changed;
        }
    if (n / 2 >= DATED_TARGETS_MAX) return changed;
    t[n] = day;
    t[n + 1] = target;
    t[n + 2] = 0;
    return 1;
}
