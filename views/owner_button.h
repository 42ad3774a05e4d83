// Owner-drawn buttons of the dialogs: the painter of MSG_DRAWITEM for
// buttons drawn by the program, each framed, filled and given a drawn icon
// by its control id.
#pragma once

#include "model/rect.h"

struct win_rec;
struct draw_item_rec;

// The web dialog's NOPU value: 0 draws its padlock open on yellow.
extern int owner_button_nopu;

// Draws the button of the control id into the item's canvas (into the
// current target when the item has none): its frame and fill, its text
// (grey when disabled, red for the sent messages) and its icon, one pixel
// or two lower while pressed. Focus-only actions draw nothing. Returns 1
// when drawn.
int draw_owner_button(win_rec *dialog, int id, const draw_item_rec *di);
// The drawing itself, on the current target, within item (right and bottom
// excluded as in the item's rectangle).
int paint_owner_button(int id, const rect_rec *item, const char *text, int pressed, int disabled, int nopu);
