// The cursor cell of the grid: moving it by keys, clicks, scroll bars and
// the advance after an entry; keeping it inside the page and in view; the
// range selection that Shift grows from it; the editing keys that act on
// it (Delete, Backspace, Ctrl with arrows); finding the next cell that
// holds an entry.
#pragma once

#include "model/rect.h"

// Flags of the cursor code (bytes unless said).
extern unsigned char keep_selection;  // the next plain move keeps the selection
extern unsigned char select_hold;     // while non-zero Shift does not extend the selection
extern unsigned char arrow_key;       // the arrow key (37-40) being handled, else 0
extern unsigned char in_key_move;     // a key is being handled
extern unsigned char view_scrolled;   // the last step scrolled the page
extern unsigned char cursor_moving;   // a move repaints and refreshes
extern unsigned char advance_pending; // an entry filled the cursor cell: the cursor is to advance
extern int key_cursor[2];             // the cursor when the last key arrived
extern int heading_steps;             // moves from one date heading to another since the count row was drawn
// Ctrl with an arrow on a block's date heading: the block's length (Left,
// Right) or first day (Up, Down) steps; the InfoBox's block dates register
// it at start. Returns 1 when the key was taken.
extern int (*block_date_key_hook)(int key);
// The pending-requests box's letter keys: Delete in the person view is
// first offered to it as its clear letter ('C'). Returns 1 when the box
// took it; set by the shell.
extern int (*pending_requests_key_hook)(int ch);
// Delete on the cursor cell offered to the split-shift mark first: returns 1
// when the cell was a split shift and lost its split; set by the shell.
extern int (*split_cell_delete_hook)();
// Delete on a clinic layer's cell: the cell's menu cancels the clinic, or
// erases the cell when it holds no clinic to cancel, as one undo step;
// returns 1 when the cell changed. Set by the shell (clinic_cell_popup(1)).
extern int (*clinic_cell_delete_hook)(int mode);

// Step flags of step_cursor.
enum { STEP_MOVE = 1, STEP_SCROLL = 2, STEP_PAGING = 8 };

// One key-down on the grid (a virtual-key code); every caller passes flags 1.
void key_move(int key, int flags);
// Moves the cursor by (dx, dy) (flag STEP_MOVE, scrolling it into view),
// or scrolls the page by it (STEP_SCROLL alone); STEP_PAGING for the paging
// keys. Flags 0 only cancels the hover tip and recounts the visible cells.
// Returns 1 when the cursor cell changed.
int step_cursor(int dx, int dy, int flags);
// Moves the cursor to the cell; a negative column or row asks for the
// corner cell. Returns 1 when the cursor cell changed.
int goto_cell(int col, int row);
// Bit 0 keeps the cursor inside the visible window, bit 1 scrolls the page
// so that the cursor is visible; the cursor is always first brought into
// the page, and (0, 0) becomes (0, 1). Returns 1 when anything moved.
int clamp_cursor(int bits);
// In table format: a vertical scroll that shows past the end goes back to
// 0 and the cursor to (1, 1); with relayout the layout follows. 1 when it did.
int check_row_scroll(int relayout);
// Ends a range selection; with first_step set the hover tip is cancelled
// and the visible cells recounted first. Its cells are not repainted.
void clear_range_selection(int first_step);
// Whether cell (col, row) holds the id in the layers asked (bit 0 the main
// layer, bit 1 the cross-cover layer): result bit 0 the cell, bit 1 the
// second half of a split block. out (may be null) gets the split match.
int cell_holds_id(int id, int col, int row, int layers, int *out);
// Finds the next cell holding id (0: an empty cell) from the cursor, along
// rows or down columns by the advance option; with other_pages the other
// pages of the same type are searched too. With move the cursor goes there.
// Returns 1 when found.
int find_next_cell(int id, int other_pages, int move, int layer, int include_start);
// The advance after an entry (flag bits: 1 repaint the cell, 2 advance
// even while Ctrl is held, 16 repaint the neighbours too).
void auto_advance_cursor(int flags, int refresh);
// The InfoBox's tab strip asks for a cell by tab index.
void cursor_jump(int tab);
// A scroll-bar command (MSG_HSCROLL or MSG_VSCROLL) of the main window.
void scroll_command(int wparam, unsigned message);
// The mouse wheel: delta / 120 rows up (a negative delta down).
void wheel_rows(int delta);
// The cursor cell's rectangle and the point where a text centred in it
// starts (the editor writes there).
void cursor_text_point(rect_rec *cell, int *x, int *y);
// Where the page title's text is centred.
void title_text_point(int *x, int *y);
// The caption the InfoBox shows during a range selection ("" when none).
extern char selection_caption[64];

// ---- The cursor ----

extern int cursor_half;         // cursor_cell_half_at: 1 left half, 2 right half
extern rect_rec cursor_cell_rc; //   and the cursor cell's rectangle
// The cursor cell's rectangle into cursor_cell_rc; records in cursor_half
// whether x lies in its left or right half. Returns the right edge.
int cursor_cell_half_at(int x);
// After rows disappeared: when rows are scrolled away and the rows from the
// first shown one no longer fill the window, scrolls up one row (the cursor
// row with it when above 1) and returns 1; otherwise pulls the cursor row
// back to the last row, repaints the cursor cell and returns 0.
int clamp_cursor_row();
