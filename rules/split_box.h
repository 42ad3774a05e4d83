// The split shift box ("SPLITSH"): who takes over the cursor cell's shift
// and when, or who takes the third part of a three-way split. Modeless, one
// at a time.
#pragma once

#include "rules/box_refresh.h"

struct win_rec;

enum {
    SPL_PEOPLE = 1051,
    SPL_TIME = 1164,
    SPL_SPIN = 1166,
    SPL_START = 1340,
    SPL_END = 1341,
    SPL_SLIDER = 1457,
    SPL_REMOVE = 1458,
    SPL_SWAP = 1459,
    SPL_THREE_WAY = 1460,
    SPL_ANYONE = 1139,
};

extern win_rec *split_hwnd;          // the box, null while closed
extern unsigned char split_edit_third; // the box edits the third part of a three-way split
extern unsigned char split_anyone;     // "Anyone can split the shift." (else available staff only)

void open_split_box();
void close_split_box();
// refresh_split_box (rules/box_refresh.h) shows the cursor cell's split.
