// A person's own workload target.
//
// Dated targets (a table of targets by day, the one in force in the view
// window) are not built yet: only the fixed target is kept, and the day
// argument is not used.
#include "rules/person_target.h"

#include "model/records.h"

// Not built yet: the dated-target table; the fixed target answers.
int staff_workload_target(const staff_rec *p) {
    return p ? p->ptgt : 0;
}

// Not built yet: the dated-target table; only the fixed target is set.
int set_person_target(staff_rec *p, int target, int day) {
    (void)day;
    if (!p || p->ptgt == target) return 0;
    p->ptgt = target;
    return 1;
}
