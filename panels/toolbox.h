// The shape every tool box shares: its saved place on the screen.
//
// A tool box keeps a window global (null while closed), an open flag and a
// saved top-left corner (x then y) in the settings block. place_dialog puts
// a box back at that corner only where the box will be seen.
#pragma once

#include <cstdint>

#include "shell/box_common.h"

struct win_rec;

// place_dialog, boxes_reopening, tutorial_panel and refuse_during_tutorial:
// shell/box_common.h.

// ---- The opener, the closer and the shared messages ------------------------------
// What a tool box brings to the shared shape. Boxes with several modes or
// targets keep those themselves and re-target before toolbox_open.
struct dlg_box_rec {
    const char *tmpl;      // the dialog template
    const char *gate_name; // "Alter ego box" ...: a data-entry box asks the beginner gate; null: none
    win_rec **window;      // the window global, null while closed
    uint8_t *open_flag;    // in the settings block; null for a box that keeps none
    int32_t *saved_pos;    // the saved corner (x, y) in the settings block
    intptr_t (*proc)(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam);
    unsigned char tutorial_keeps;     // the closer refuses while a tutorial plays
    unsigned char focus_main_on_move; // a move gives the focus back to the main window
};

// Opens the box: an open one only gets the focus; a beginner may be
// refused by the gate (nothing changes then); else the modeless box is
// made, owned by the main window, and its open flag set. Returns 1 when it
// made the box.
int toolbox_open(const dlg_box_rec *box);
// Closes an open box: refused while a tutorial plays when the box says so;
// else the box ends and its flag and window global are cleared. Returns 1
// when it closed the box.
int toolbox_close(const dlg_box_rec *box);
// The messages every box handles alike, for its procedure to call first:
// MSG_INITDIALOG keeps the window and places the box (the procedure then
// fills its lists and refreshes), MSG_MOVE saves the corner, MSG_CLOSE runs
// the closer. Returns 1 when the message is handled (MSG_INITDIALOG: 0, so
// that the procedure goes on with it).
int toolbox_message(const dlg_box_rec *box, win_rec *dlg, unsigned msg);
