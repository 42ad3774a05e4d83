// Small drawn buttons of many boxes: the patterns box's day buttons and
// worker list, and the icon buttons ("+", "-", "x", arrows, clocks, dots)
// that several boxes share, each painted by its control id.
#pragma once

#include "model/rect.h"

struct draw_item_rec;
struct pattern_rec;

// Controls painted here.
enum {
    ICON_DAY_FIRST = 100, // the patterns box's day buttons, 100 + position
    ICON_DAY_LAST = 162,
    ICON_WORKER_COMBO = 1052,
    ICON_PLUS = 1159,
    ICON_MINUS = 1160,
    ICON_CROSS = 1162,
};

enum { SLOT_CODES = 18, SLOT_UNSTAFFED = 17, SLOT_MARKED_FIRST = 18, SLOT_MARKED_LAST = 34 };

// Fill and mark colour codes of the slot codes 0-17 (codes 18-34 use the
// row of code - 17).
extern const unsigned char slot_fill_color[SLOT_CODES];
extern const unsigned char slot_mark_color[SLOT_CODES];

// What the day buttons show: the pattern and the cursor day's position in
// it (255 none), set by the patterns box before it repaints them.
extern const pattern_rec *icon_pattern;
extern int icon_cursor_pos;
extern int icon_first_col; // the calendar column (0-6) of the first day button
// Which boxes' setting the 2 x 2 and 3 x 3 dot buttons show as on.
extern unsigned char icon_dots_on[2];

// The four-colour marker: a square in four quarters, framed, crossed by a
// horizontal line.
void draw_pattern_mark(const rect_rec *r);
// Paints the owner-drawn button (or combo item) of the control id. Returns
// 1 when the id is one painted here.
int draw_icon_button(int id, const draw_item_rec *di);
// The same on the current drawing target (no window of its own), for the
// painters and tests.
int paint_icon_button(int id, const rect_rec *r, unsigned state, int item);
