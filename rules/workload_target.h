// A person's own workload target: the fixed target and the dated targets.
#pragma once

struct staff_rec;

// The person's own workload target: a value above 4999 means none, 0 that
// the person has no own target.
int staff_workload_target(const staff_rec *p);
// Sets the person's fixed workload target (day: the day number of a dated
// target, or 0). Returns 1 when it changed.
int set_person_target(staff_rec *p, int target, int day);
