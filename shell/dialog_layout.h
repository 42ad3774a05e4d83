// Resizable boxes: a smallest size, and controls that follow the box's
// edges as it is sized.
//
// A box calls dialog_layout_init when it opens and dialog_layout_control
// from its size message, once for every control to keep in place.
#pragma once

#include <cstdint>

struct win_rec;

// Anchor flags: which of the control's edges follow the client area.
enum {
    ANCHOR_LEFT = 0x01,
    ANCHOR_TOP = 0x02,
    ANCHOR_RIGHT = 0x04,
    ANCHOR_BOTTOM = 0x08,
    ANCHOR_KEEP_WIDTH = 0x10,   // keeps the width passed in size[0], ending one pixel inside the right edge
    ANCHOR_AFTER_ITEM = 0x20,   // the left edge is the right edge of the control whose id is size[0]
    ANCHOR_RIGHT_MIDDLE = 0x40, // the right edge is the client's middle
    ANCHOR_LEFT_MIDDLE = 0x80,  // the left edge is the client's middle
    ANCHOR_MARGIN = 0x100,      // the right edge moves out by the layout margin
};

// The layout margin of the boxes, in pixels.
enum { LAYOUT_MARGIN = 4 };

// At a box's start: the minimum (width, height; 0 until computed) becomes
// the box's template size times the fractions; the saved size is applied
// when it is at least the minimum; the control is laid out; the box goes
// to its saved position.
void dialog_layout_init(win_rec *box, win_rec *control, int flags, int16_t *minimum, int32_t *saved_pos,
                        int32_t *saved_size, double min_w_fraction, double min_h_fraction);
// At a size message: holds the box at least at the minimum (when a saved
// position is given), then moves the control's edges by the flags. When an
// edge changed the box's size goes to size (so that it is saved). Returns
// 1 when the control moved.
int dialog_layout_control(win_rec *box, win_rec *control, int flags, const int16_t *minimum,
                          const int32_t *saved_pos, int32_t *size);
// Lays a control out without a minimum or a saved position.
int dialog_layout(win_rec *box, win_rec *control, int flags);
// Moves a control of the box up or down so that its middle stands at
// the screen height y. Returns 1 when it moved.
int move_dlg_item(win_rec *dlg, int item, int y);
// Moves a control of the box left or right so that its middle stands at
// the screen x: a column's head over the column. Returns 1 when it moved.
int centre_dlg_item(win_rec *dlg, int item, int x);
// Stands the box's controls ids[0..n-1] side by side, right to left, the
// first ending two pixels left of the screen x right, each with its middle
// at the screen height y: a spinner and its buttons beside a list's
// selected row. Returns how many of them were placed.
int place_beside_row(win_rec *dlg, const int *ids, int n, int right, int y);
