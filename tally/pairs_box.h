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
// Opens the Content box on its didactic page (the box belongs to a higher
// layer, which sets this at start); "Didactic settings..." calls it.
extern int (*pairs_open_didactic)();

void show_pairs();
void close_pairs();
