// The date picker: a month calendar that drops under a date field of a
// dialog. One press, drag and release of the mouse picks a day (the day
// under the pointer when the button comes up, wherever the press began);
// the arrows page through the months; Esc closes it without a choice.
#pragma once

#include "model/shell_hooks.h"
#include "model/rect.h"

struct win_rec;

// Controls of "DTSEL".
enum { PICKER_TITLE = 1398, PICKER_GRID = 1399, PICKER_NEXT = 1400, PICKER_PREV = 1401 };

extern win_rec *picker_hwnd;        // the picker while it is open
extern unsigned char picker_clicks; // presses seen since it opened; Esc clears it

// Opens the picker under control item of dialog for the day number in *day
// (min and max bound it, 0 meaning none). Returns the new day, also stored
// in *day with the control repainted, or 0 when the day did not change:
// Esc, a release over the start day, or a close without a day while the
// start month still shows. Closed without a day over another month, it
// gives that month's first day, or its last when month_end is set (the end
// field of a range).
int do_pick_date(win_rec *dialog, int item, int *day, int min, int max, int month_end);

// ---- Inside the open picker (its procedure, the hook, tests) -------------------
// The shown month's first day; sets the title and the arrows' enabled state.
int picker_header();
// The day of the grid cell at a point of the grid's client area (0 for the
// heading row or outside), and the cell's rectangle for a day shown.
int picker_day_at(const rect_rec *grid, int x, int y);
int picker_cell_rect(const rect_rec *grid, int jd, rect_rec *out);
// The picker's day so far: the day under the pointer while the button is
// held, 0 for none.
int picker_chosen();
// Closes the picker as Esc does (the keyboard hook): no press counts.
void picker_escape();
