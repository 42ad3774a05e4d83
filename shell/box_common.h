// What the tool boxes share: opening one box once, closing it, keeping its
// place as the user moves it and putting it back there, the beginner's gate
// and the refusal while a tutorial plays.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

// Opens the modeless box from its template unless it is open (then it gets
// the focus) or the beginner's gate names it (gate null: no gate). The box's
// procedure sets *window at its MSG_INITDIALOG. Sets the open flag; returns
// 1 when the box is open afterwards.
int open_box_once(win_rec **window, const char *tmpl, const char *gate, dlg_proc proc, uint8_t *open_flag);
// Ends the box, clearing its window global and open flag first.
void close_box(win_rec **window, uint8_t *open_flag);
// Keeps the box's top-left corner (at MSG_MOVE) in the saved pair.
void save_box_pos(win_rec *w, int32_t *pos);
// Keeps the box's size (at MSG_SIZE) in the saved pair.
void save_box_size(win_rec *w, int32_t *size);

// 1 when a beginner should not open the named box yet (the shell's skill
// gate, shell/toolbox_mgr.h, through skill_gate_hook; null: never).
int skill_gate(const char *box_name);
extern int (*skill_gate_hook)(const char *box_name);

extern unsigned char boxes_reopening; // set while the shell reopens, at start, the boxes open at exit
extern signed char offscreen_count;   // boxes sent to the cascade this run because their place was off-screen
// Moves the window to the saved pair at position (x, y) when its corner
// and its centre lie on a monitor; (0, 0) means never placed. While boxes
// are reopened a pair off every monitor is first replaced by the next
// cascade place (500 + 20 n, 500 + 20 n). Returns 1 when it moved the window.
int place_dialog(win_rec *window, int32_t *position);

// The tutorial's text panel while it is up (set by the tutorial engine).
extern win_rec *tutorial_panel;
// "You cannot %s while a help tutorial is running." with what, while the
// tutorial's panel is up: returns 1 (refused) after telling so, else 0.
int refuse_during_tutorial(const char *what);
