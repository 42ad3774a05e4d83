// What the boxes of the rules share: opening one box once, closing it, and
// keeping its place as the user moves it.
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
