// Fonts and text layout of the views: the font cache, the formatted-text
// engine that draws texts with inline markup, the word wrap of a cell's
// text in its box, and the float rectangles of the print preview.
//
// Painters select fonts by a requested pixel height; requested heights that
// give the same cell height share one font, so a fit loop that steps the
// height one pixel at a time makes a font only when the cell height changes.
#pragma once

#include "model/rect.h"
#include "platform/dc.h"

#include <cstdint>

// One created font.
struct font_cache_rec {
    int slot;         // 0 the schedule face, 1 "System", 2 "Symbol"
    int min_h, max_h; // requested heights this font has answered
    int cell_h;       // its cell height
    unsigned ascent, descent;
    int orientation; // escapement in tenths of a degree: 0 or -2700
    int weight;      // 400 or 700
    uint8_t italic, underline;
    gdi_obj *font;
    font_cache_rec *next;
};

extern font_cache_rec *font_cache; // newest first
extern char *face_names[3];        // face of each slot; slot 0 "Arial" until the font box changes it

extern int font_size;   // requested height of the last selection
extern int font_cell_h; // cell height of the font now selected
extern float font_cell_hf;
extern int font_ascent, font_descent;
extern int text_escapement;           // degrees: 0 or 270
extern uint8_t text_style[6];         // [1] bold, [2] italic, [3] underline, [5] literal
extern uint8_t default_text_style[6]; // what the engine starts each text with

extern int text_pos_x, text_pos_y; // baseline point of the next character
extern int engine_size;            // the engine's working font height
extern uint8_t text_draw_on;       // 1 draws, 0 only measures
extern float text_scale;           // 0 left at x, -0.5 centred, -1 right-aligned
extern rect_rec text_box;          // all that the last formatted text laid out
extern rect_rec ink_box;           // the same without descents
extern uint8_t editor_drawing;     // the in-place editor is drawing (0 ended)
extern dc_rec *measure_dc2;        // a second context that follows font selections

// Settings of the text layout: how far scripts move (times the cell
// height) and the scale of a character's box.
extern float script_raise, script_drop, text_box_factor;

// ---------------------------------------------------------------------------
// Fonts

// Makes the font of a requested height, face slot and the current style and
// escapement current; returns its cell height.
int font_select(int height, int slot);
// Selects the stock system font and deletes the cached fonts (with all 0
// the "System" slot's are kept).
void free_font_cache(int all);
// Bits 0 bold, 1 italic, 2 underline, into the current and default style.
void text_style_set(int flags);
// The cell height of a cached font, -1 when the handle is not in the cache.
int font_cache_cell_h(const gdi_obj *font);

// ---------------------------------------------------------------------------
// Formatted text

void set_text_scale(float factor);
// The painters' one text call: through the formatted-text engine while
// markup is on or a text scale is set, else plain. Returns the width.
int draw_text_at(const char *text, int x, int y);
// Lays out and draws a text with its first baseline at y; returns the
// width of text_box (0 for a null text).
int draw_formatted_text(const char *text, int x, int y, float factor);
// Measures without drawing; box gets text_box mirrored about y.
int measure_formatted_text(const char *text, int x, int y, float factor, rect_rec *box);
// Characters from just after an opening brace to its matching closing brace
// (to the end when unclosed); copies at most 248 into dst when given.
int group_text(const char *src, char *dst);
// Wraps a text into at most 20 lines in a box, shrinking the font or
// turning the text upright when the box is tall and narrow; in export mode
// writes the lines instead. Returns the number of lines.
int wrap_text_in_box(char *text, const rect_rec *box, int export_arg);

// ---------------------------------------------------------------------------
// Cursors: the standard shapes are set with set_cursor (platform/input.h),
// which hands back the shape it replaced.

extern int current_cursor; // the shape set last through these calls
// The hourglass for a long operation, and the arrow again after it.
void cursor_wait();
void cursor_arrow();

// ---------------------------------------------------------------------------
// Float rectangles (y grows upward)

struct frect_rec {
    float left, bottom, right, top;
};
void frect_to_rect(const frect_rec *f, rect_rec *r);
void rect_to_frect(const rect_rec *r, frect_rec *f);
void fit_frect_aspect(frect_rec *f, float factor);
