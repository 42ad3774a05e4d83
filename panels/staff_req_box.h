// The staff requirement box ("STAFF_REQ"): per staff type and per or-group
// the normal, minimum and night counts of the side boxes' record, spun with
// the spinner. Modeless, one at a time, resizable.
#pragma once

#include "rules/box_refresh.h"

struct win_rec;
struct service_rec;

enum {
    SRQ_LIST = 1084,
    SRQ_SPIN = 1087,
    SRQ_OR = 1088,
    SRQ_BLOCK = 1200,
    SRQ_NORM = 1089,
    SRQ_MIN = 1233,
    SRQ_NIGHT = 1232,
    SRQ_COL_WIDTH = 40, // a count's column, as wide as its label ("Norm.", "Night")
};

extern win_rec *staff_req_hwnd; // the box, null while closed
extern int staff_req_col;       // the selected column (0 first)

// The record the box edits: the bound record, else the side boxes' record
// (its combined service's); null for none.
service_rec *staff_req_target();
// The requirement row (0 norm, 1 min, 2 night) a shown column edits.
int staff_req_row_of(int col);
// How many columns show: 2 in call schedules (Day, Night) and on shift
// pages (Norm., Min.), else 3.
int staff_req_columns();
void open_staff_req_box();
// Opens the box as open_staff_req_box does; when its corner then lies on
// the given window (its rectangle grown by 20 pixels), it moves beside it: half
// its width left of the window when the window's left edge is beyond 200,
// else 10 pixels right of the window, at the top it had.
void open_staff_req_box_beside(win_rec *window);
void close_staff_req_box();
// fill_staff_req_list (rules/box_refresh.h) refills the box.
