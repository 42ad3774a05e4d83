// The sizes the cell painters draw at: the scaled small distances, the grid
// font and the grid line height of the page being painted.
//
// The painters of cells read these through one seam so that a printed pass
// (where every size grows with the drawing scale) and the screen share the
// same code; the values come from the page layout of the pass.
#pragma once

// n scaled pixels (n x the drawing scale, truncated); n is 0 to 29.
int cell_px(int n);
// The grid font's pixel height and the grid line height of the pass.
int cell_font_px();
int cell_line_px();
// The drawing scale: 1 on the screen, more on paper.
float cell_scale();
