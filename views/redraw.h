// Immediate repaints of the main view: each entry sets the clip rectangle
// to the area a change touched and calls repaint_page at once, which lays
// the page out again (a one-cell repaint: unless the last full pass's
// layout still holds) and paints only inside the clip. Nothing is
// invalidated to be painted later. Cells are page columns and rows.
#pragma once

#include "model/change_hooks.h"

// Repaints one cell (a date heading with the line above it); returns the
// cell's kind and does nothing for kind 0.
int redraw_cell(int c, int r);
void do_redraw_cursor_cell();
// Repaints the cells from (c1, r1) to (c2, r2); a range ending in the last
// column reaches the client's right edge.
void do_redraw_cells(int c1, int r1, int c2, int r2);
void do_redraw_row(int r);
void do_redraw_all_cells();
// The clinic column of a block page: the cell of row r (0 the whole column
// down to the client bottom), from its left to the client's right edge.
// Nothing without the column or when it lies beyond the client width.
void draw_clinic_column(int r);
// From the bottom of row r to the client bottom; the rescroll form runs a
// layout-only pass and brings the scroll bars up to date first.
void redraw_below_row(int r);
void redraw_below_row_rescroll(int r);
// The band above the grid (the toolbar strip and the titles), from y down.
void do_redraw_header();
void redraw_header_from(int y);
// The whole client area below client_top_skip; the plain form leaves the
// cursor and selection marks out.
void do_redraw_client();
void redraw_client_plain();
// The rows under the cursor row's staffing level rule (any rule's rows
// while none is current), across all columns or, with flag bit 2, the range
// selection's; from the top of the grid with bit 4, more than three time
// slots, or no rule.
void redraw_level_band(int flags);
// A layout-only pass, the scroll bars, the painted pass, the scroll bars.
void do_full_redraw();
void full_redraw_below(int top);

extern unsigned char cursor_marks_on;    // the painter draws the cursor and selection marks (1)
extern unsigned char client_top_skip;    // pixel rows at the client top redraw_client leaves out
extern int date_heading_steps;           // the cursor code stepped onto a date heading (its counter)
extern unsigned char cursor_step_redraw; // the cursor code repaints the cells it left and entered
// Repaints asked for since the program started.
extern int redraw_requests;
