// The toolbar strip across the top of the main window's client area.
//
// The strip's painter sets its measures each time it draws the strip; until
// it has drawn one they are 0, and what is placed beside the strip (the
// status line) starts at the client area's left edge.
#pragma once

#include <cstdint>

extern uint8_t toolbar_h; // height of the strip
extern int16_t tb_right;  // the x where the strip ends

// Paints the strip (with T&oolbar off only its "View toolbar" button); 0.
int draw_toolbar();
// The quarter arrows beside the grid's corner; 0.
int draw_quarter_arrows();
