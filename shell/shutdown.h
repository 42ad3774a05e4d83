// Program shutdown: every way of leaving runs through shutdown_app.
#pragma once

#include "model/memory.h" // shutdown_pass

extern unsigned char shutdown_guard; // shutdown_app is running
extern unsigned char saving_at_exit; // the exit save question is running
extern signed char countdown_secs;   // the hosted shutdown countdown; -10 at rest

// ask 1 asks to save each open year first (Exit, closing the window); 0 does
// not. The first pass posts the quit; the final pass (shell_flags bit 2, after
// the loop) removes the lock, writes rs.inn and removes the hooks. Returns 0.
int shutdown_app(int ask);
// The end of the desktop session: keeps what the user has not saved in a
// recovery copy instead of dropping it, then runs the final pass.
void end_session();
// Makes a new run's shutdown possible (a second start in the same process).
void shutdown_reset();
// Timer 59, once a second while the countdown runs: the open question's
// Yes (or Close) button shows the seconds left and is pressed below 0.
void countdown_tick();
