// The "Custom Hour Tally" box (CTLY): the weekday window, the weekend and
// holiday treatment of the custom hour tally. Modeless, one at a time.
#pragma once

struct win_rec;

enum {
    CTLY_START = 1164,
    CTLY_END = 1165,
    CTLY_START_BAR = 1166,
    CTLY_END_BAR = 1167,
    CTLY_HOLIDAYS = 1334,
    CTLY_WEEKENDS = 1083,
    CTLY_CLEAR = 1323,
};

extern win_rec *hour_tally_hwnd; // the box, null while closed

void open_hour_tally_box();
void close_hour_tally_box();
// hour_tally_box_refresh (panels/box_refresh.h) shows the window and options.
