// Owner-drawn items: the View, Options and Window menu items of the main
// window (a small icon, a long label in place of the menu's short text, the
// Ctrl shortcut where there is one, the underlined access letter), and the
// entries of the call-code combo boxes of a rotation (an icon chosen by the
// entry's first letters). Also the small glyphs these items draw.
#pragma once

#include <cstdint>

#include "model/rect.h"

struct draw_item_rec;
struct measure_item_rec;
struct win_rec;
struct service_rec;

extern int menu_check_w; // width of a menu's check-mark area

// The long label of an owner-drawn menu command into buf ("NULL!" for a
// command without one); returns the letter of its Ctrl shortcut, or 0.
int menu_item_label(int command, char *buf, int size);
// The size of an owner-drawn menu item: (label length + 1) x the width of
// "abcdefghikjlmnopqrstuv..  " in the system font / 29, and the system
// font's height + 4. Returns 1.
int menu_item_size(measure_item_rec *item);
// Draws an owner-drawn menu item into its canvas. Focus-only requests are
// ignored. Returns 1 when drawn.
int draw_menu_item(const draw_item_rec *item);

// The text of a rotation's call code: "Shift", "No call", "Q%d", "QN
// avail", "Variable call", "Call %s" with the pattern's name. A code naming
// a deleted pattern is reset to 4 first (the caller's value changes).
// Returns buf.
const char *call_code_text(int *code, char *buf, int size);
// Selects the service's call-code text in the combo box and repaints it;
// returns the index selected, -1 none.
int select_q_combo(win_rec *dialog, int control, service_rec *service);
// Draws one entry of a call-code combo box. Returns 1 when drawn.
int draw_q_combo_item(const draw_item_rec *item, win_rec *dialog, int control);
// The top index the next drawn combo item applies first (-1 none).
extern int q_combo_top_index;

// A text at (x, y) in color on a transparent background; embossed, a
// shadow in colour 0 first at (x + 1, y + 1).
void draw_shadow_text(const char *text, int x, int y, int n, int color, int embossed);

// ---- Small glyphs ------------------------------------------------------------
// Fills the rectangle in 16 when pressed, else 24, edges 7 (top, left) and 0;
// returns the fill colour.
int draw_button_face(const rect_rec *r, int pressed);
void draw_right_arrow_glyph(const rect_rec *r, int color);
void draw_down_arrow_glyph(const rect_rec *r, int color);
void draw_sort_icon(const rect_rec *r, int color);
// A crescent of back below a disc of inner, with two face-coloured eyes.
// bottom and text_top (may be null) get the crescent's bottom and a text top.
void draw_q_item(const rect_rec *r, int face, int back, int inner, int *bottom, int *text_top);
void draw_shape_glyph(const rect_rec *r);
void draw_quad_glyph(const rect_rec *r, int fill, int line);
