// The cross-cover setup box ("XC_SET", modal): which rotations offer
// cross-cover staff (direction "To"), which use them ("From") and, in the
// list between, those with neither.
#pragma once

enum {
    XCS_OFFER = 1076, // rotations that offer cross-cover staff
    XCS_USE = 1077,   // rotations that use them
    XCS_NEITHER = 1079,
    XCS_MOVE_LEFT = 4,    // between 1076 and 1079
    XCS_MOVE_RIGHT = 1078 // between 1079 and 1077
};

// Runs the box. OK (and closing the window) sets every rotation's direction
// from the list it stands in, each change an undo step, and refreshes every
// view; "Canc." changes nothing and raises the cancel flag. Returns 1 for
// OK, 0 otherwise.
int open_xc_setup();
