// The duty-hour box in its three forms: "WHR_BLK" on block pages (a
// rotation's typical week), "WHR_CALL" on call pages (what a call line's
// duty means) and "WHR_TLY" in the all-staff statistics view (which rule
// the duty-hour report shades). Modeless, one at a time; it changes form
// with the page.
#pragma once

#include "rules/box_refresh.h"

struct win_rec;

enum {
    WHR_DAYS = 1301,     // working weekdays 0-5
    WHR_HOURS = 1302,    // hours per weekday (call: Mo-Fri)
    WHR_WKEND = 1303,    // weekend days 0-2
    WHR_WKEND_H = 1304,  // hours per weekend day (call: Sat-Sun)
    WHR_TYPE = 1306,     // the staff type the week is for
    WHR_RESET = 1135,
    WHR_HELP = 1312,
    WHR_DAY_OFF = 1365,  // after a call: have the day off
    WHR_WORK = 1366,     // after a call: work
    WHR_IN_HOUSE = 1382,
    WHR_RULE_FIRST = 1372, // Duty hours .. Days < 10 hours rest: 1372 .. 1376
    WHR_MIN_LABEL = 1381,
    WHR_MIN = 1308,
    WHR_BEGIN = 1164,      // the service's (call: the line's) start time
    WHR_HOME = 1165,       // call: the line's end, going home post call
    WHR_BEGIN_SPIN = 1166, // a quarter hour a step
    WHR_HOME_SPIN = 1167,
};

extern win_rec *duty_box_hwnd;    // the box, null while closed
extern int duty_report_rule;      // the rule the report shades (0-4; initially 1)
extern int duty_report_min[3];    // "Display only weeks" threshold of rules 0-2
extern int duty_box_key;          // WHR_BLK: the staff type shown, -1 all types
// Writes the view's title again (the report's rule is part of it): the
// views' view_title, set by the shell at start; null leaves it.
extern const char *(*duty_title_hook)();

// Opens the form the current page asks for (none: nothing).
void open_duty_hour_box();
void close_duty_hour_box();
// The form's template for the current page, null for none.
const char *duty_box_form();
// refresh_duty_hour_box (rules/box_refresh.h) shows the settings, and
// reopens the box in another form when the page asks for one.
