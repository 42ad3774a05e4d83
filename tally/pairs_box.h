// The "Pairs" box: the pairing tallies of the cursor's person, following
// the cursor. Modeless, one at a time; command 40078 opens it.
#pragma once

struct win_rec;

enum {
    PRB_LIST = 1144,     // one row per partner
    PRB_MESSAGE = 1145,  // why there is nobody to list
    PRB_DIDACTIC = 1146, // "Didactic settings..."
};

extern win_rec *pairs_hwnd;

void show_pairs();
void close_pairs();
