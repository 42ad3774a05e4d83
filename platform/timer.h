// Window timers.
//
// A timer belongs to a window and an id the program chooses; when it is
// due, the queue makes one MSG_TIMER (wparam the id) for it, but only when
// no posted message and no input waits, and several periods that passed
// meanwhile still make only one. Setting an id that runs restarts it with
// the new period.
#pragma once

struct win_rec;

// Starts or restarts the timer; ms below 1 counts as 1 (due at the next
// chance). Returns the id, 0 for a dead window or id 0.
unsigned set_timer(win_rec *w, unsigned id, int ms);
// Stops it; returns 1 when it ran.
int kill_timer(win_rec *w, unsigned id);
// 1 while the timer runs.
int timer_running(win_rec *w, unsigned id);
