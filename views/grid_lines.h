// The table format's grid lines, boundary labels, resize handles and the
// cursor cell's background.
#pragma once

#include "views/repaint.h"

// A coloured boundary line the drag code needs to know of.
struct boundary_line_rec {
    int col;   // the column whose left edge it is
    int color; // its colour code
};
extern boundary_line_rec boundary_lines[PERIOD_BOUNDS_MAX];
extern int boundary_line_count;

// Paints shading, grid lines, boundary labels and on screen the resize
// handles of the current page; returns 0.
int draw_grid_lines();
// The hover text of resize handle which (1 and 2 the column handles at
// columns 1 and 2, 3 and 4 the row handles at rows 1 and 2); count is the
// last column or row: "Set width of column 1", "Set height of rows 2...14".
void grid_handle_text(char *buf, int size, int which, int count);
// Fills a cell's rectangle (page column and row) in a colour code, kept off
// the heading lines; the cursor colour 14 is an outline in the person view.
void draw_cell_background(int c, int r, int color);
