// The shape every tool box shares: its saved place on the screen.
//
// A tool box keeps a window global (null while closed), an open flag and a
// saved top-left corner (x then y) in the settings block. place_dialog puts
// a box back at that corner only where the box will be seen.
#pragma once

#include <cstdint>

struct win_rec;

extern unsigned char boxes_reopening; // set while the shell reopens, at start, the boxes open at exit
extern signed char offscreen_count;   // boxes sent to the cascade this run because their place was off-screen

// Moves the window to the saved pair at position (x, y) when its corner
// and its centre lie on a monitor; (0, 0) means never placed. While boxes
// are reopened a pair off every monitor is first replaced by the next
// cascade place (500 + 20 n, 500 + 20 n). Returns 1 when it moved the window.
int place_dialog(win_rec *window, int32_t *position);
