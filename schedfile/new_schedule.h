// File New: an empty, untitled schedule.
#pragma once

// Asks to save the open document, asks the kind of schedule (and, for block
// schedules, the academic start where needed), resets the document and
// leaves it untitled. Returns 0; a Cancel leaves the open document as it is.
int new_schedule();

// The kind question's answer: 1 block schedule, 2 call and shift schedule,
// 0 cancelled. The "ACYR" question by default; tests put their own answer.
extern int (*new_schedule_kind_dialog)();
// Opens the General setup on the new schedule's service list (installed by
// the shell; null opens nothing).
extern void (*new_schedule_setup)();

// A registration fixes the kind: the account's CYRO value (0 none read, 1
// block schedule, 2 call and shift schedule, kept across documents) counts
// while the file read last carried a site id (SIID or XWSI; cleared by a
// new schedule).
extern unsigned char account_cyro;
extern unsigned char site_id_read;
