// The "Workload targets" box: the target and tolerance of each staff type
// in the table in use, edited in a grid list by typing digits or spinning.
// Modeless, one at a time; command 40089 opens it.
#pragma once

#include <cstdint>

struct win_rec;

// Control ids of "TARGET".
enum {
    TGB_LIST = 1191,     // the grid list: one row per staff type
    TGB_SPIN = 1192,     // steps the current cell
    TGB_PERIOD = 1193,   // "Tspan": the view and tally period box
    TGB_PAGE_SET = 1194, // targets follow the Content Box page sets
    TGB_TARGET_HEAD = 1197,
    TGB_TOL_HEAD = 1198,
};

// The state of an editable grid list.
struct grid_edit_rec {
    int32_t col;       // current value column, 0 the first
    int32_t row;       // selected row
    int32_t item_data; // the row's index in the table's ids, -1 not in the table
    int32_t cols;      // number of value columns
    int32_t col_width; // width of a value column
    int32_t edges[4];  // left edge of each value column, the last closing the row
};

extern win_rec *targets_hwnd;
extern grid_edit_rec targets_grid;

void open_targets_box();
void close_targets_box();
// What grid_list_key did with a key.
enum { GRID_KEY_NONE = 0, GRID_KEY_MOVED = 1, GRID_KEY_TEXT = 2 };
// Edits a grid's cell text (at most max_len digits; a digit at the limit
// replaces the last) and moves its cell: Backspace and Delete edit, Tab
// goes to the next value column and wraps to the next row, the arrows
// move, Escape gives the focus to the main window. Returns GRID_KEY_TEXT
// when the text changed, GRID_KEY_MOVED when only the cell moved, else
// GRID_KEY_NONE.
int grid_list_key(unsigned key, char *text, int max_len, int columns, win_rec *box, win_rec *list,
                  grid_edit_rec *state);
// A key typed while the workload targets box or the travel time box is
// active goes to its grid; a changed text is stored as the cell's value.
// Returns 1 when the grid took the key.
int grid_list_set_value(win_rec *box, unsigned key);
// Stores value into the current cell of the grid (adding the row's staff
// type to the table when it is not there yet). Returns 1 when stored, 0
// when the table is full or there is none (then the user is told).
int grid_list_store(int value);
// One step of the spinner: dir 1 up, -1 down; 0 ends a press.
void grid_list_spin(int dir);
// The deferred work after a target or an availability edit (timer 27):
// forgets the cached comparisons, recounts and refreshes.
void targets_timer();
