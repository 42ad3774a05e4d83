// The academic-year window of a block page's block array.
#pragma once

// on > 0 restricts the current block page's block array to the current
// academic-year window, on <= 0 restores it; returns whether anything
// changed. The window is not built yet: nothing changes and 0 is returned.
int set_block_year_window(int on);
