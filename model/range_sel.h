// The range selection of the grid.
//
// While sel_state (panels/refresh.h) is 1 a range is selected from the
// anchor cell to the end cell, in either order. The mouse drag that makes
// a selection is not in the program yet; until it is, only code that sets
// these fields (and tests) makes a range; clear_range_selection
// (views/geometry.h) ends it.
#pragma once

extern int sel_anchor_col, sel_anchor_row, sel_end_col, sel_end_row;

// Whether a range is selected; with out given, the normalised range
// (left, top, right, bottom).
int range_selection(int out[4]);
