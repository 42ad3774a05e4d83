// Immediate repaints of the main view.
#pragma once

// Repaints the cells from (col1, row1) to (col2, row2).
void redraw_cells(int col1, int row1, int col2, int row2);
// A layout pass and a repaint of the whole main window.
void full_redraw();

// Repaints asked for since the program started.
extern int redraw_requests;
