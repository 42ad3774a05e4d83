// Geometry of the main view's grid and the cursor's place in it.
//
// Column 0 is the row-heading column (the slot's name width), row 0 the
// heading row (the slot's heading height); the other columns and rows take
// the slot's column width and row height, counted from the page's scroll
// position. The page area is the one view_layout leaves.
#pragma once

#include "model/rect.h"

// The rectangle of a cell (sides inclusive); 0 when it is scrolled out of
// the page area, 1 otherwise.
int cell_rect(int col, int row, rect_rec *out);
// How many columns and rows fit the page area (a page without a column
// width gets 80 pixels).
int count_visible_columns();
int count_visible_rows();
// The columns and rows that fit, as last counted.
extern int shown_col_count, shown_row_count;
// Builds the title of the current view (the page's name and the dates it
// shows) into view_title_text; returns it.
const char *view_title();
extern char view_title_text[160];
