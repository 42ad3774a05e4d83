// The cursor cell of the grid: keeping it inside the page and in view, and
// the range selection that grows from it.
#pragma once

// In table format: resets the row scroll and the cursor to (1, 1) when the
// scroll would show rows past the last; 1 when it did.
int check_row_scroll(int flag);
// Bit 1 keeps the cursor inside the page; bit 2 scrolls so that the cursor
// row and column are visible. Returns 1 when anything moved.
int clamp_cursor(int bits);
// Ends a range selection (repainting the view when asked).
void clear_range_selection(int repaint);
