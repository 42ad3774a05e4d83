// The weekday staffing box ("STAFF_DOW"): the weekdays and holidays the
// side boxes' record is staffed on, or in the all-staff view the days the
// statistics count. Modeless, one at a time.
#pragma once

#include "rules/box_refresh.h"

struct win_rec;

enum {
    DOW_FIRST = 1147, // Su. .. Sa.: 1147 .. 1153, weekday bits 0 to 6
    DOW_LINE_ALWAYS = 1154,
    DOW_HOLIDAYS = 1155,
};

extern win_rec *staff_dow_hwnd;        // the box, null while closed
extern unsigned char dow_line_always; // "Draw line thru day even if it's staffed"
// Set by every change of weekday staffing; the person view's painter
// forgets its per-person counts when it finds it set.
extern unsigned char staffing_changed;

void open_staff_dow_box();
void close_staff_dow_box();
// refresh_staff_dow_box (rules/box_refresh.h) shows the record's days.
