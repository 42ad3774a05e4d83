// Geometry of the main view's grid and the cursor's place in it.
//
// Column 0 is the row-heading column and row 0 the heading row; data
// columns and rows count from 1. The layout values come from the page
// layout (views/page_layout.h), recomputed before every paint.
#pragma once

#include "model/rect.h"

// Left x of column c and top y of row r. Column and row 0 and 1 come from
// the layout's tables; c >= 2 lies c column steps (width of the view kind
// plus column_extra) right of the column origin, r >= 2 r row heights
// below the row origin. With rel_coords raised a nonzero c or r is a page
// column or row and the scroll (and col_day_offset) is taken off first.
// No current page gives 0.
int column_x(int c);
int row_y(int r);
// column_x of a page column (rel_coords raised for the one call).
int column_x_abs(int c);
// Whether the cell lies in the shown part of the page: any cell but
// (0, 0) in slot mode; in relative mode not a column at or left of the
// horizontal scroll, nor a row at or above the vertical one. Column -100
// means the cursor cell.
int cell_visible(int c, int r);
// The rectangle of cell (c, r), sides inclusive; neighbouring cells share
// their border pixel. Column -100 means the cursor cell. A cell that is not
// visible is set to (-1, -1, -1, -1) and the answer 0; cell (0, 0) always
// gets its rectangle. In calendar format a cell is a row's line in a day's
// box (columns are the page's days), placed by the calendar painter.
// Returns 1 when a rectangle was given.
int cell_rect(int c, int r, rect_rec *out);
// The baseline start of a text centred in a rectangle.
void cell_text_point(const rect_rec *r, point_rec *p);
// cell_text_point of cell_rect(c, r).
void cell_center(int c, int r, point_rec *p);
// The cell under client pixel (x, y) into hit_col and hit_row (-1 none),
// as page columns and rows; with move the cursor goes there. Returns 1
// when that cell is not the cursor cell. Without a page returns 0; in
// calendar format the calendar painter's probe answers.
int hit_test_cell(int x, int y, int move);
extern int hit_col, hit_row;
// The rectangle of a range of page cells, its near corner moved onto the
// first shown column and row, cut to the page area.
void cell_range_rect(int c1, int r1, int c2, int r2, rect_rec *out);
// How many columns and rows fit the page area, into vis_cols and vis_rows
// (views/page_layout.h). A page without a column width gets 80 written
// into its view kind's slot.
int count_visible_columns();
int count_visible_rows();
// Builds the title of the current view ("PGY1 Block Schedule, 2025 -
// 2026", "Call Schedule, 3/2 to 3/8, 2025") into view_title_text, its coded
// form into view_title_codes (views/titles.h); returns view_title_text.
const char *view_title();
extern char view_title_text[160];
