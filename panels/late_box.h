// The "Custom shift times" box (LATE). Modeless, one at a time.
#pragma once

struct win_rec;

enum {
    LATE_START = 1164,
    LATE_END = 1165,
    LATE_START_BAR = 1166,
    LATE_END_BAR = 1167,
    LATE_MEAL = 1168,
    LATE_MEAL_BAR = 1503,
    LATE_RESET_DAY = 1323,    // X: the day back to its standard hours
    LATE_EVERY_WEEK = 1324,   // A: every week from here on (every holiday on a holiday)
    LATE_EVERY_OTHER = 1325,  // O: every other week from here on
    LATE_CLOCKS = 1326,       // H: the clock marks of custom hours shown or not
    LATE_DEDUCT = 1327,       // L: deduct the meal break from tallies
    LATE_MAKE_DEFAULT = 1328, // N: the day's hours the default from here on
    LATE_SHOW_BOTH = 1329,    // B: publish start and end times even if one is standard
};

extern win_rec *late_hwnd;            // the box, null while closed
extern unsigned char show_both_times; // "At Kavri, show start and end times even if one matches standard"

// open_late_box and late_box_refresh: panels/box_refresh.h.
void open_late_tool_box();
void close_late_box();
// Carries the cursor day's custom hours to every week (mode 0; every
// holiday from a holiday) or every other week (mode 1) from here on, as one
// undo step.
void late_box_reset(int mode);
