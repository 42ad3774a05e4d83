// The in-place text editor over the grid.
#pragma once

extern int editor_end_code; // how the last edit ended: 0 Enter, 1 Enter moving on, 2 Tab, ...

// Edits the text in the buffer (at most max characters) over the grid at
// (x, y) with its own message loop until Enter, Escape (which sets
// `cancelled`) or a click away; returns 1 when a text was accepted.
int edit_text_inplace(char *text, int x, int y, int max, int fg, int bg, int style);
