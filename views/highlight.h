// Highlighting the cells that show the cursor cell's code.
#pragma once

// Makes code the highlighted code and repaints the cells that show it.
// Code 0, or no current page, does nothing.
void set_highlight_code(int code);
// Prepares the highlight counts for a painted pass.
void reset_hl_counts();
// Recomputes the highlight state from the cursor cell.
void update_cursor_highlight();
// Whether the highlighted person exists on a call or shift page with
// highlighting (a highlight-only repaint then paints normally).
int hl_person_shown();
