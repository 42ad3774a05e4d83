// The cursor-match highlight: the cells that hold what the cursor cell
// holds (or a code pinned with Alt) are drawn in the highlight colour, and
// the cursor's column and row can be banded.
//
// Slot 0 of the state holds the code under the cursor and its pin, slot 1
// the previous ones while a highlight-only repaint runs (hl_repaint), slot
// 2 a code of the calendar cursor. Every painter asks cell_highlight for
// the cell it paints; refresh_highlight repaints the cells whose
// highlight changed.
#pragma once

#include <cstdint>

struct obj_rec;

extern int16_t hl_codes[3];  // [0] under the cursor (hl_code), [1] the previous, [2] the calendar step's
extern int16_t hl_pins[3];   // the pinned code of each slot ([0] hl_pinned)
extern int16_t hl_groups[3]; // the group code (staff type) of each slot's pin
extern int16_t hl_types[3];  // the cursor person's staff type per slot
extern uint8_t hl_flag_codes[3];
extern const int16_t *hl_equivalents[2]; // 0-ended lists of at most 50 codes equal to slot 0 and 1
extern uint8_t hl_code_mode;             // exact-code highlighting for set_highlight_code's repaint
extern uint8_t hl_equiv_on;              // equivalents are searched (1)
extern uint8_t hl_strength;              // out: 50 matched through the group code, 70 through the staff type
extern uint8_t hl_by_type;               // the cursor person's staff type matches too
extern uint8_t hl_color;                 // the highlight's colour code (11; 16 while a highlight is removed)
extern uint8_t hl_prev_color;            // the previous highlight's colour while a repaint takes it away
extern uint8_t hl_split;                 // the split state of the pinned second half
extern int16_t hl_spouse, hl_pinned_spouse;
extern uint8_t hl_pin_request; // set by the Alt key: the next cursor highlight pins or unpins
extern uint8_t hl_frozen;      // the highlight is held (an arrow key repeats)
extern uint8_t band_allowed;   // the view supports the cursor bands
extern uint8_t rehighlight_pending, rehighlight_rows;
extern int cells_repainted;                      // cells the last highlight-only repaint painted again
extern uint8_t hl_call_schedules, hl_value_list; // matching on call schedules; either code on block pages

// True on call and shift pages of a call and shift schedule with matching on.
int highlight_applies();
int highlight_forced_or_applies(int flag);
// The highlight kind of the cell whose value is values[i] (with an optional
// second layer and per-day flag bytes): 0 none, s + 1 a match of slot s,
// s + 3 its pin, 9 the exact code in code mode.
int cell_highlight(const int16_t *values, const int16_t *layer2, const uint8_t *flags, int i);
// During a highlight-only repaint: whether the row's cell in column col
// matches the current or the previous highlight (and so must be painted).
int cell_highlight_changed(const obj_rec *row, int col);
// Maps the code under the cursor to the code to highlight.
int resolve_cursor_code(int code);
// Prepares the highlight counts for a painted pass.
void reset_hl_counts();
// Recomputes the highlight state from the cursor cell.
void update_cursor_highlight();
// Recomputes the highlight and repaints the cells whose highlight changed;
// with only_if_on nothing happens while highlighting is off. Returns 1 when
// the highlight changed.
int refresh_highlight(int only_if_on);
// Makes code the highlighted code and repaints the cells that show it.
// Code 0, or no current page, does nothing.
void set_highlight_code(int code);
// On a block page with the prerequisite marks shown, repaints the cells of
// every service that has prerequisites, so that their marks are worked out
// again after assignments moved.
void check_all_prereqs();
// Recomputes the cursor highlight and repaints all cells.
void refresh_after_highlight();
// Whether the highlighted person exists on a call or shift page with
// highlighting (a highlight-only repaint then paints normally).
int hl_person_shown();
// The cursor bands: whether a cell may be banded; the grey of an unshaded
// cell turned into the band's colour; the column and row bands drawn.
int band_on(int c, int r);
int band_color(int c, int r, int *color);
int col_highlight(int c, int r, int draw);
int row_highlight(int c, int r, int draw);
extern int band_top, band_bottom; // the row band's y range while drawn, else -1
// Repaints a cell, or the whole band it lies in.
void redraw_cell_hl(int c, int r);
// Timer 62: called with 0 starts the 20 ms timer (once for a burst of
// changes); fired, repaints the marked line rows in runs.
void rehighlight_timer(int fired);
