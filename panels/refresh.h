// Refreshing every open tool box after a change, in one fixed order.
//
// Every change to the schedule ends with refresh_all_views. While a bulk
// change, a scroll-bar drag, a range selection or a held arrow key is
// under way it does nothing at all, so that the work keeps pace; the boxes
// catch up on the first refresh after it.
#pragma once

#include <cstdint>

// Guards (raised by the long-running actions while they run).
extern unsigned char refresh_hold;    // a bulk change runs
extern unsigned char scroll_tracking; // a main-window scroll bar is being dragged
extern unsigned char sel_state;       // range selection: 0 none, 255 starting, 1 active
extern unsigned char arrow_held;      // written by every refresh: an arrow key is held
extern unsigned char arrow_step;      // a cursor step for an arrow key is being carried out

// Brings every open tool box and the InfoBox up to date. Returns 0.
int refresh_all_views();
