// A person's own workload target: the fixed target, and (with dated
// targets) the target in force in the page's view window.
#pragma once

struct staff_rec;

// The person's own workload target; above 4999 means none.
int staff_workload_target(const staff_rec *p);
// Sets the person's fixed workload target (day 0: no date). Returns 1
// when it changed.
int set_person_target(staff_rec *p, int target, int day);
