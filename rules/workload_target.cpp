// A person's own workload target. See workload_target.h.
//
// The dated targets (a table of targets by day, in force over the page's
// view window) come with the person view's request boxes, which are not
// built yet: until then a person's own target is the fixed one (PTGT) alone.
#include "rules/workload_target.h"

#include "model/records.h"

// not built yet: the dated targets of the table are not read.
int staff_workload_target(const staff_rec *p) {
    return p ? p->ptgt : 0;
}

// not built yet: the dated targets of the table are not kept.
int set_person_target(staff_rec *p, int target, int day) {
    (void)day;
    if (!p || p->ptgt == target) return 0;
    p->ptgt = target;
    return 1;
}
