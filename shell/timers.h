// The timers of the main window, ids 10 to 63, and the one tracked timer.
//
// Deferred actions (ids 10 to 56 and 61) start as the tracked timer, so that
// starting one stops the one pending, except that 47, 48 and 54 are never
// stopped that way. 57 to 60, 62 and 63 are plain timers. Every timer but the
// status line's 57 is killed when it fires, so a handler re-arms it.
#pragma once

#include "model/shell_hooks.h"

struct win_rec;

// The ids: model/timer_ids.h.

extern int tracked_period; // its period in milliseconds
extern int held_timer;     // stopped by timer_hold(0), restarted by timer_hold(1)

// A plain timer on the main window, not tracked. Returns the id, 0 on failure.
unsigned do_timer_set(unsigned id, int ms);
// Stops the tracked timer, then starts this one as the tracked timer.
// Returns the id, 0 on failure (the tracking then stays cleared).
unsigned do_timer_start(unsigned id, int ms);
// Stops the tracked timer unless it is 47, 48 or 54. Returns 1 when it killed one.
int do_timer_stop();
// Kills a timer of a window; the tracking is cleared first when it is the tracked one.
int do_timer_kill(win_rec *w, unsigned id);
// 0: a pending web-status timer (46) is stopped and remembered; 1: restarted.
// Every modal question brackets itself with these two.
void timer_hold(int n);
