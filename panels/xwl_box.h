// The staffing-link box ("XWL"): which other group's schedule at Kavri a
// line, service or clinic is staffed from (or a person's alter ego there),
// which line, service, clinic or person there, and how the link behaves.
#pragma once

#include "model/records.h"

struct win_rec;

enum {
    XWL_SCHEDULE = 1414, // the other schedule
    XWL_TARGET = 1415,   // the line, service, clinic or person there
    XWL_MY_HOURS = 1083,
    XWL_UNSTAFFED = 1084,
    XWL_FULL = 1085,
    XWL_STOP = 1086,
    XWL_PAGER = 1087,
    XWL_DELETE = 1554,
    XWL_ADD = 1555,
};

extern win_rec *xwl_hwnd;
extern service_rec *xwl_row; // the service, line or clinic edited
extern staff_rec *xwl_staff; // the person of an alter-ego link
extern unsigned char xwl_ego_mode, xwl_list_loaded;

// A combo of the box (null while it is closed).
win_rec *xwl_combo(int id);
// The link the box edits, or null.
xwl_link_rec *xwl_edited();
void close_xwl_box();
// Fetches the target list of the edited link's schedule (web operation 11).
void fetch_xwl_targets();
// The linked-schedules code registers this to resolve a person's link to a
// loaded other schedule again (1 when the resolved person or schedule
// changed); null until it does, when nothing is resolved.
extern int (*xwl_resolve_link)(staff_rec *p);
