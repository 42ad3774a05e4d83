// The drawing layer: the primitives every painter draws with, on the one
// current drawing target.
//
// Callers name colours by a logical colour code (0-89, through the remap
// table to a slot of the colour table; -2 draws nothing), give coordinates
// in pixels of the target, and never make pens or brushes themselves: the
// layer keeps one pen and one brush made for the target and makes a new one
// only when the colour, width or dash style changes. Rectangles are
// `rect_rec`s, inclusive on all four sides; every primitive tests its
// bounding box against `clip_rect` before it draws, and nothing is drawn
// while `repaint_on` is 0 (text is still measured).
//
// The target is the main window (taken on the first primitive and kept
// while `draw_depth` is above 0), or a temporary context (a paint, an
// owner-drawn item, a printer, a metafile, the preview) held in a
// caller-owned `draw_state_rec` that saves the whole state around it.
#pragma once

#include "model/print_pass.h"
#include "model/rect.h"
#include "model/view_state.h"
#include "platform/dc.h"

struct bitmap_rec;

#include <cstdint>

struct draw_item_rec;

// The whole drawing state while a temporary target is in force.
struct draw_state_rec {
    gdi_obj *pen, *brush;             // the outer target's made pen and brush
    gdi_obj *font;                    // the outer target's current font
    dc_rec *dc;                       // the outer draw_dc
    gdi_obj *inner_pen, *inner_brush; // what the new context had before the outer pen and brush went in
    int view_bottom;                  // the outer view_rect's bottom (with replace)
    rect_rec clip;                    // the outer clip_rect
    rect_rec client;                  // the outer client_rect (with replace)
    int font_size;                    // the outer font_size
    uint8_t replace;                  // replace the client and view rectangles
    int8_t depth;                     // the outer draw_depth
    uint8_t getdc;                    // the outer context was taken from a window here
    uint8_t clear;
    uint8_t editor;               // the editor's drawing state, cleared meanwhile
    uint8_t markup;               // markup_on, cleared meanwhile
    int8_t text_code, back_code;  // the outer text colours
    gdi_obj *own_pen, *own_brush; // the outer context's own pen and brush
    dc_rec *main_dc;              // the outer main_dc
    win_rec *getdc_window;        // the window the outer context was taken from
};

// ---------------------------------------------------------------------------
// State

extern dc_rec *draw_dc;    // where primitives draw; null without a target
extern dc_rec *measure_dc; // where text is measured (follows draw_dc)
extern dc_rec *main_dc;    // the main window's context when taken here
extern int8_t draw_depth;  // nesting of the main-window target, at most 120

extern uint32_t color_table[90];  // 0x00BBGGRR per slot
extern int8_t color_remap[90];    // code to slot
extern int8_t fade_percent;       // 0-100: colours blend toward fade_target
extern int fade_target;           // a colour-table slot
extern uint8_t sys_colors_reload; // set when the system colours changed

extern int8_t text_color_code, back_color_code; // colours of the next text; back -2 transparent
extern uint8_t pen_width;                       // line width in device pixels, 1 on the screen
extern uint16_t dash_pattern;                   // 16-bit dash mask of lines, 0 solid
extern uint8_t corner_size;                     // rounded corners of fill_rect, 0 square

extern rect_rec clip_rect;   // every primitive's bounding box must meet it
extern rect_rec client_rect; // the target's client area
extern rect_rec view_rect;   // client_rect without the main window's bottom band
extern int bottom_band_h;    // height of the main window's bottom band (0 until the shell sets it)

// repaint_on, whether the primitives draw, is the model's (model/print_pass.h).
extern uint8_t printing;   // 1 while a page goes to a printer or a metafile
// print_output (model/view_state.h): 0 printer, 1 metafile file, 2 clipboard picture, 4 preview

extern int last_text_h; // the text height of the last text_width

// ---------------------------------------------------------------------------
// Targets

// Makes the main window the target (dc, or its own context when null) and
// raises the depth; returns the context.
dc_rec *draw_begin(dc_rec *dc);
// Releases one level of the main-window target.
void draw_end();
// Ends the targets left open on a window context taken here. A target that
// a saved drawing state holds (a print job's sheet, a picture) stays: its
// owner puts the state back when it is done.
void end_window_targets();
// With state null: raises draw_depth (up to 120); when a target is taken
// returns it; else takes dc or the window's context, selects the pen and
// brush of code 0 and, for the main window, baseline text. With a state
// record: saves the whole state there and starts the new target at depth 1.
// Returns the context (null when the window's context could not be taken).
dc_rec *draw_begin_dc(dc_rec *dc, win_rec *window, draw_state_rec *state, const rect_rec *client,
                      int replace);
// Lowers draw_depth (with state: ends the temporary target at once); at 0
// puts the context's own pen and brush back, deletes the made ones and
// restores the outer state or clears the target. Returns 0.
int draw_end_dc(win_rec *window, draw_state_rec *state);
// Takes the main window as the target when none is taken.
void ensure_draw_target();
void save_draw_state(dc_rec *dc, draw_state_rec *state, const rect_rec *client);
void restore_draw_state(draw_state_rec *state);
// For an owner-drawn control: its context and its client rectangle become
// the target, the client area and the clip.
void save_window_draw_state(dc_rec *item_dc, const rect_rec *item_client, draw_state_rec *state);

// One owner-drawn item painted on its own canvas: the canvas's context
// becomes the target, clipped to the item's rectangle (right and bottom
// excluded), text placed by its baseline, and the repaint switch raised, as
// a page paint may have left it down.
struct item_draw_rec {
    const draw_item_rec *item;
    dc_rec *dc;
    draw_state_rec state;
    uint8_t repaint_was;
};
// Starts the item's drawing; 0 (nothing to end) when the item has no canvas
// or its context cannot be taken.
int begin_item_draw(const draw_item_rec *item, item_draw_rec *d);
// Ends it: the outer target, its state and the repaint switch come back.
void end_item_draw(item_draw_rec *d);
// Forgets the pen, brush and text caches.
void reset_draw_cache();

// ---------------------------------------------------------------------------
// Colours

// code 0-89 sets one remap entry; -1 resets the table (19 always to 19,
// every other entry to itself when value is -1, else to value).
void set_color_remap(int code, int value);
// Slots 26-33 from the system colours; clears the reload flag.
void load_system_colors();
uint32_t fade_color(uint32_t rgb);
// The colour of a code (faded when fade_percent is set).
uint32_t code_color(int code);
// Select the pen or brush of a code into draw_dc; return the object
// selected before when they selected a new one, else null.
gdi_obj *select_pen(int code);
gdi_obj *select_brush(int code);
void set_text_colors(int text_code, int back_code);
void set_bk_transparent(int flag);
// "E" to "J" for special-day colours 1 to 6, else 0.
char slot_letter(int n);

// ---------------------------------------------------------------------------
// Lines and shapes

void draw_line(int x1, int y1, int x2, int y2, int code);
// n lines (ends[2i] to ends[2i + 1]) in one colour, as draw_line draws each,
// in one call: for many short strokes of one kind.
void draw_lines(const plat_point *ends, int n, int code);
void draw_polyline(const plat_point *points, int n, int code);
void draw_rect_outline(int x1, int y1, int x2, int y2, int code);
void draw_rect_outline_r(const rect_rec *r, int code);
void fill_rect(int x1, int y1, int x2, int y2, int code);
void fill_rect_r(const rect_rec *r, int code);
void fill_round_rect(int x1, int y1, int x2, int y2, int code, int size);
void fill_round_rect_r(const rect_rec *r, int code, int size);
void fill_rect_brush(int x1, int y1, int x2, int y2, int code);
void fill_quad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int fill_code, int line_code);
void fill_polygon(const plat_point *points, int n, int code);
// The outline writes points[n] = points[0]: the array has room for n + 1.
void draw_polygon(plat_point *points, int n, int code, int fill);
void draw_ellipse(int cx, int cy, int r, int code, int widen, int fill);
void fill_circle(int cx, int cy, int r, int code);
// An ellipse inside the box (x1, y1)-(x2, y2), filled or outlined.
void draw_ellipse_box(int x1, int y1, int x2, int y2, int code, int fill);
void circle_outline(int cx, int cy, int r, int code);
void draw_bitmap_centered(const char *name, const rect_rec *r, int w, int h, int offset);
// A copy of what a painter drew into the rectangle, to be put back in one
// copy while what it shows is unchanged; the painter must have covered the
// whole rectangle. Only image and window targets hold pixels to copy, and
// only a rectangle wholly inside the clip was drawn whole: null otherwise
// (printing and recording draw as always).
bitmap_rec *draw_copy_take(const rect_rec *r);
// Puts a copy back with its top left corner at (x, y); 0 where copies are
// not kept, and the caller draws instead.
int draw_copy_put(const bitmap_rec *bm, int x, int y);
void set_dash(unsigned mask);
// 3 XOR pen, anything else copy pen.
void set_xor_mode(int mode);
// Puts every pending line on the target.
void flush_lines();

// ---------------------------------------------------------------------------
// Text

// n bytes at (x, y), the baseline, in the text colours; 0 without a target.
int draw_text(const char *text, int x, int y, int n);
int text_width(const char *text, int n);
void advance_text_pos(const char *text, int x, int y, int n);
// Widest line of a text broken at carriage returns (and, with escapes, at
// a backslash and "r"); *lines gets their number.
int text_block_extent(dc_rec *dc, const char *text, int *lines, int escapes);
int line_height();
// Selects a font of the font cache (or the stock system font) into the
// target; returns the cell height. Other handles change nothing.
int sf(gdi_obj *font);

// ---------------------------------------------------------------------------
// Clipping

void set_clip(int x1, int y1, int x2, int y2);
void set_clip_r(const rect_rec *r);
void select_clip_rect(const rect_rec *r);
void clip_to_rect(const rect_rec *r);
void get_clip_rect(rect_rec *out);
void intersect_rect(rect_rec *out, const rect_rec *a, const rect_rec *b);
