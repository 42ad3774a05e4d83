// The "Pts" box: a line's tally weights (a person's preferred weekdays in
// the person and all-staff views) and the point and vacation adjustments
// of the cursor day. Modeless, one at a time.
#pragma once

struct obj_rec;
struct win_rec;

enum {
    PTB_SUNDAY = 1201, // to 1207 Saturday
    PTB_MON_FRI = 1208,
    PTB_SAT_SUN = 1209,
    PTB_EXTRA_HOURS = 1210,
    PTB_WKND_HOLIDAY = 1211,
    PTB_HOLIDAY = 1212,
    PTB_POINT_LABEL = 1213,
    PTB_POINT = 1214,
    PTB_PTO_LABEL = 1215,
    PTB_PTO = 1216,
    PTB_NOTE = 1217,
};

extern win_rec *points_hwnd;

// The record the box edits: the person in the person view; in the
// all-staff view the cursor row's record (the side boxes' shift on the
// heading row); otherwise the side boxes' shift, a line of a combined
// service giving the combined service. Null when none.
obj_rec *points_record();
// Opens the box (focuses it when open; closes it with close set).
void show_points_dialog(int close);
void close_points_dialog();
// Opens the box, or focuses it when open.
void open_points_box();
