// The page legend below the grid.
#pragma once

// Draws the legend (mode 1) or measures it with drawing off (mode 0);
// returns its height.
int draw_legend(int mode);
