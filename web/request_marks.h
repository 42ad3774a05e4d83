// The marks of a requests packet on the schedule: which persons and days a
// merged packet changed, so that the changed cells can be shown.
#pragma once

struct staff_rec;

// Marks the person as changed by a requests packet (and keeps the day
// values before the change). Returns 1 when marked.
int mark_request_changes(staff_rec *s);
