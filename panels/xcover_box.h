// The cross-cover box ("XCOVER", modeless): the direction of the cursor
// cell's rotation and the rotations that give it (or get from it) cross
// cover, a click choosing one; the halves of the block a change applies to.
// On a short-staffed cell of a call page it lists instead the people who
// may help there ("day help").
#pragma once

struct win_rec;

enum {
    XCB_MODE = 1052, // "None", "To", "From"
    XCB_SETUP = 4,
    XCB_CLEAR = 5,
    XCB_ALL = 6,
    XCB_LIST = 1074,
    XCB_HALF1 = 1083,
    XCB_HALF2 = 1084,
};

extern win_rec *xcover_hwnd; // the box, null while closed
// 0 nothing to edit, 1 a rotation cell of a block page, 2 "day help": a
// staff cell of a call page whose line is short-staffed.
extern int xc_box_mode;

void open_xcover_box();
void close_xcover_box();
// refresh_xcover_box (rules/box_refresh.h) brings the box up to date.
