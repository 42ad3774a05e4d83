// One step of a wait that keeps the program responsive.
//
// Every loop of the platform layer that waits for something outside the
// program (a child process, a socket) calls plat_wait_step between its
// checks, so windows keep painting and input keeps arriving while it waits.
#pragma once

// Handles what is pending for the program for at most ms milliseconds
// (0: only what is already there) and returns: Qt's events, and the
// program's own queue (posted messages, input, paints and timers are
// dispatched to their windows, as a nested message loop would). It may
// return sooner, when something arrived; callers loop and check their own
// condition. A quit message stays queued for the program's main loop.
void plat_wait_step(int ms);

// Lets the windows paint themselves from what they last drew while the
// program is busy (a long read): only Qt's pending events that are not user
// input are handled; the program's own queue is not touched, so no message
// of the program runs and the keys and clicks of the user wait their turn.
void plat_paint_step();
