// The "Tweak the Tallies" box: the list of tally tweaks, newest first,
// with Undo/Redo (1523), the statistics view switch (1524) and clearing
// (1525). Modeless; its place lasts for the run.
#pragma once

struct win_rec;

enum {
    TWB_LIST = 1521,
    TWB_MESSAGE = 1522,
    TWB_UNDO = 1523,
    TWB_VIEW = 1524,
    TWB_CLEAR = 1525,
};

extern win_rec *ttweak_hwnd;

void open_ttweak();
void close_ttweak();
void refresh_tweak_buttons();
