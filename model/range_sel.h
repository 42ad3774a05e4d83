// The range selection of the grid.
//
// While sel_state (model/change_hooks.h) is 1 a range is selected from the
// anchor cell to the end cell, in either order. Shift with the arrow keys
// makes one (step_cursor, views/cursor.cpp); clear_range_selection
// (views/geometry.h) ends it.
#pragma once

extern int sel_anchor_col, sel_anchor_row, sel_end_col, sel_end_row;

// Whether a range is selected; with out given, the normalised range
// (left, top, right, bottom).
int range_selection(int out[4]);
