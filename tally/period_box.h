// The "View &Tally by..." box: the view and tally period of the current
// page (of the page being tallied in the all-staff view). Modeless, one at
// a time; command 40091 opens it.
#pragma once

struct win_rec;

// Control ids of "TSPAN", "TSPAN2" and "TSPANC".
enum {
    VPB_TARGETS = 1155,    // "Tgts": the workload targets box
    VPB_SYNC = 1156,       // "Sync": show the period in place
    VPB_PREV = 1157,       // "<<"
    VPB_NEXT = 1158,       // ">>"
    VPB_LEFT_LESS = 1177,  // "<" of the extra days left
    VPB_LEFT_MORE = 1178,  // ">"
    VPB_RIGHT_LESS = 1179, // "<" of the extra days right
    VPB_RIGHT_MORE = 1180, // ">"
    VPB_ROTATION = 1181,   // "Rotation"
    VPB_MONTH = 1182,      // "Month" ("Year" on weekly summaries)
    VPB_NDAYS = 1183,      // "N Days"
    VPB_NDAYS_VALUE = 1184,
    VPB_SPIN = 1185,  // spins N
    VPB_SHIFT = 1186, // "Shift start date by"
    VPB_LEFT_VALUE = 1187,
    VPB_RIGHT_VALUE = 1188,
    VPB_HOURS = 1189,
    VPB_SHIFTS = 1190,
    VPB_WEEKDAY = 1191, // TSPAN2: the start weekday list
    VPB_VIEWS = 1192,   // "Setup view:": the stored views
    VPB_START = 1395,   // TSPANC: "Start period on" (the custom range's first day)
    VPB_END = 1396,     //   the custom range's last day
};

extern win_rec *view_period_hwnd;

// Opens the box in the template the schedule asks for (focuses it when
// open).
void open_view_period_box();
// Closes it.
void close_view_period_box();
// Brings the box up to date (full: its lists and kind buttons too); does
// nothing while it is closed. Returns 0.
int refresh_view_period_box(int full);
// Writes the N-day value into its field.
void show_period_days();
// Takes the box's setup into the page (kind_change: a kind button was
// pressed; unit: 1 shifts, 2 hours, 0 as the box shows) and applies the
// period. Returns 1 when anything changed.
int apply_view_period_box(int kind_change, int unit);
// Sets the tally unit (0 shifts, 1 hours) of the page the box edits.
int set_tally_unit(int unit);
// The tips of the period buttons; returns 1 on block pages.
int period_nav_tips(char *tip, int size, char *prev, char *next, int right_click);
// The stored views of the page the box edits: slot 0 clears them all (after
// asking when one differs from the page's setup); slots 1 to 4 ("Kavri
// calendar", "Kavri table", "Tarvex calendar", "Tarvex table") save the
// setup in use into its slot, take the chosen one (an empty one takes the
// setup in use) and switch the page to the slot's calendar (odd) or table
// (even) view. Returns 1 when the setup changed.
int reset_all_views_span(int slot);
// The day a date button (VPB_START, VPB_END) shows: the custom tally range's
// first or last day while it is in use (an unset end taken from the page
// being tallied, and kept), else the period's first or last day without
// the extra days.
int period_date_of(int id);
// A day picked on a date button: with the custom tally range it becomes
// the range's first or last day (an end before the start puts the other
// end one day away) and the tallies are counted over it; otherwise on
// "Start period on" an N-day period starts on it (the shift follows) and
// a month or rotation moves to the period holding it. Returns 1 when
// anything changed.
int set_period_date(int id, int day);
// The deferred work of timer 28: re-tally and redraw after the extra days
// were spun.
void view_period_timer();
