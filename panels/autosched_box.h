// The "Autoscheduler" box (CALL_BRAIN): the days to fill, the kinds of day,
// the importance sliders and the fill options; Apply fills the cursor's
// line, Clear empties it.
#pragma once

#include <cstdint>

struct win_rec;

// Controls of "CALL_BRAIN".
enum {
    FB_OPTIONS = 5,
    FB_CLEAR = 1083,
    FB_APPLY = 1134,
    FB_RESET_SLIDERS = 1135,
    FB_ORDER_RULE = 1136,
    FB_SLIDER_LABEL_4 = 1254,
    FB_SLIDER_BASE = 1270, // sliders 1271-1274 set fill_weights[1..4]
    FB_HOLIDAYS = 1276,
    FB_WEEKENDS = 1277,
    FB_WEEKDAYS = 1278,
    FB_SLIDER_LABEL_1 = 1288,
    FB_SLIDER_LABEL_2 = 1289,
    FB_SLIDER_LABEL_3 = 1290,
    FB_DAY_COUNT = 1392,
    FB_FIRST_DAY = 1395,
    FB_LAST_DAY = 1396,
    FB_BALANCE_ORIGINAL = 1499,
    FB_BEGINNING_TO_END = 1500,
    FB_SIBLINGS = 1501,
    FB_STANDARD_TEAM = 1526,
    FB_ANYONE = 1527,
    FB_ASSIGN_LABEL = 1528,
};

extern win_rec *autosched_hwnd; // the box while it is open

// Opens the box (or focuses it); 1 when it is open afterwards.
int open_autoscheduler();
void close_autoscheduler();
// Brings the open box up to date; does nothing while it is closed.
int refresh_autoscheduler(int mode);
// "(N days)" of the fill range into a control of a box.
void show_fill_day_count(win_rec *dlg, int control);
// When the range's last day lies before its first, moves the other end so
// that the range spans days (at most 31) and invalidates its button.
void order_date_pair(int32_t *range, int moved, win_rec *dlg, int days);
// A fill day's button (the first or the last, FB_FIRST_DAY or FB_LAST_DAY,
// the same ids in the template box): the month picker, the other end kept
// in order, and both boxes shown again.
void pick_fill_day(win_rec *w, int id);
// The three day-kind check boxes of either box read into fill_day_kinds;
// the other box shows them.
void read_fill_day_kinds(win_rec *w);
// The team radios from fill_anyone, enabled only for a line with a
// Can-cover rule.
void refresh_team_choice();
