// Per-day flag bits of a row (a line, or a person on a person's page):
// 1 extra pay, 4 assignment locked, 16 remote, 64 Vac / PTO credit, each
// with a companion bit one place higher that marks the flag as set
// automatically. The cell menus, the keys Ctrl+E, Ctrl+L and Ctrl+R and
// other parts set, clear and test them here.
#pragma once

struct obj_rec;

enum {
    DF_EXTRA_PAY = 1,
    DF_LOCK = 4,
    DF_REMOTE = 16,
    DF_PTO = 64,
};
// Ranges of set_day_flags.
enum { DF_DAY = 0, DF_PAGE_SPAN = 1, DF_AFTER_PUBLISH = 2 };

extern unsigned char day_flag_guard;  // set while one call repeats itself over other rows
extern unsigned char flag_range_mode; // the call works on a selection or a span
extern int flag_days_set, flag_days_counted;
extern int flag_new_value;

// mode < 0 tests (1 when every counted day of the day, selection or range
// has the bit and one was counted), 0 sets, > 0 sets and repaints; value
// non-zero sets the bit on a range and clears it otherwise; a single day
// without a selection toggles. Returns 0 after setting, and 0 for a null
// row or when no flag array can be made.
int set_day_flags(obj_rec *row, int day, int bit, int mode, int value, int range);
// Clears the day's companion bit when set, else flips the bit; a day that
// loses extra pay loses its point adjustment too.
void toggle_day_flag(obj_rec *row, int day, int bit);
// Whether a day counts for the bit: locks over a range go only to assigned
// days unless Shift is held.
int day_flag_counts(const short *flags, const short *values, int day, int bit);
// The keys: Ctrl+L, Ctrl+E, Ctrl+R turn the bit of the cursor row's day (or
// of the selection) on, or off when every counted day has it. 1 when a row
// was there.
int toggle_cursor_day_flag(int bit);
