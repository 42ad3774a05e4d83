// The page layout a one-cell repaint takes over from the last full pass.
//
// Laying out a page walks all its rows and records; a cell needs none of
// that when nothing the layout read or wrote has changed since the last
// full pass. The page repaint keeps what it needs to tell (the page record,
// the settings and the schedule header byte for byte, the record counters,
// the view flags, the target and the grid geometry) and a one-cell repaint
// lays out again the moment any of it differs. Every full pass drops the
// kept layout first and keeps its own only when it can be kept.
#pragma once

#include <cstdint>

// Drops the kept layout: the next repaint lays the page out in full.
void invalidate_page_layout();
// Keeps the layout of the full pass that has just painted. assign_keyed:
// the layout read the assignments, which then join the key.
void keep_page_layout(int assign_keyed);
// 1 when the kept layout is still the layout of the current page.
int page_layout_holds();
// A new number for a full pass's layout (never 0).
int new_layout_serial();
// A number for the layout in force while a pass paints (0 outside a pass
// or for a pass whose layout is not kept), for what the painters keep
// beside it.
extern int layout_serial;
// The running pass took the kept layout (a one-cell repaint).
extern uint8_t layout_reused;
