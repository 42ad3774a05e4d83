// The drawing layer: targets, colours, cached pens and brushes, the
// primitives, own dash stepping for wide pens, text output and clipping.
//
// The one idea: painters call these primitives tens of thousands of times a
// repaint, so each call first returns for colour -2, drawing off or a box
// outside the clip, and a pen, brush or text colour reaches the context only
// when it differs from the cached one. The caches are forgotten whenever the
// target changes.
//
// Index (each part begins at its banner below):
//   - State
//   - Colours
//   - Targets
//   - Dash stepping
//   - Lines and shapes
//   - Text
//   - Clipping
#include "views/draw.h"
#include "views/markup.h"
#include "views/text_layout.h"

#include "platform/bitmap.h"
#include "platform/font.h"
#include "platform/menu.h"
#include "shell/messages.h"

#include <cstdlib>
#include <vector>

// ---------------------------------------------------------------------------
// State

dc_rec *draw_dc, *measure_dc, *main_dc;
// Counts the begins still open on the current target; 0 means none is held. draw_begin_dc stops
// raising it at 120, within the range of int8_t, and draw_end_dc gives the target up when it falls
// back to 0.
int8_t draw_depth;
// 0 draws plain colours, 100 replaces them wholly by the fade_target colour.
int8_t fade_percent;
// A slot of color_table, read directly and not through color_remap; a value outside 0 to 89 fades
// towards slot 0.
int fade_target;
// Set to have save_draw_state read the system colours again; load_system_colors clears it.
uint8_t sys_colors_reload;
// A background code of -2 means text is drawn transparent. Both are int8_t, which is why the
// caches can use 245 as a value no code equals.
int8_t text_color_code, back_color_code = -2;
uint8_t pen_width = 1;
// One bit per dash step, lowest bit first; 0 is a solid line. Change it through set_dash, because
// own_dash and dash_unit are worked out there.
uint16_t dash_pattern;
uint8_t corner_size;
// Right and bottom are the last pixel inside, so code that builds a region or a bitmap size from
// them adds 1.
rect_rec clip_rect, client_rect, view_rect;
int bottom_band_h;
uint8_t printing;
// Written by text_width alone; a call that returns early there leaves the former height.
int last_text_h;

// Red sits in the low byte and blue in the third: C(255, 102, 0) gives 0x0066FF.
#define C(r, g, b) ((uint32_t)(r) | ((uint32_t)(g) << 8) | ((uint32_t)(b) << 16))
// Indexed by slot, after color_remap has translated the code. Slots 26 to 33 are zero here and get
// their values from load_system_colors.
uint32_t color_table[90] = {C(255, 255, 255),
                            C(0, 0, 255),
                            C(127, 127, 0),
                            C(255, 102, 0),
                            C(127, 0, 127),
                            C(40, 40, 100),
                            C(0, 127, 127),
                            C(127, 127, 127),
                            C(127, 0, 0),
                            C(0, 127, 0),
                            C(0, 255, 0),
                            C(0, 255, 255),
                            C(255, 0, 0),
                            C(255, 0, 255),
                            C(255, 255, 0),
                            C(0, 0, 0),
                            C(192, 192, 192),
                            C(194, 192, 194),
                            C(0, 0, 128),
                            C(0, 0, 0),
                            C(255, 255, 255),
                            C(192, 192, 192),
                            C(0, 0, 0),
                            C(0, 0, 0),
                            C(224, 224, 224),
                            C(246, 191, 72),
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            C(234, 234, 234),
                            C(255, 255, 255),
                            C(255, 255, 185),
                            C(246, 222, 172),
                            C(220, 220, 220),
                            C(240, 240, 240),
                            C(150, 80, 4),
                            C(60, 0, 60),
                            C(50, 120, 120),
                            C(40, 80, 80),
                            C(165, 165, 165),
                            C(210, 210, 0),
                            C(150, 0, 0),
                            C(80, 80, 80),
                            C(180, 0, 180),
                            C(0, 220, 0),
                            C(230, 230, 0),
                            C(100, 100, 100),
                            C(210, 210, 210),
                            C(250, 200, 250),
                            C(100, 255, 100),
                            C(100, 180, 180),
                            C(255, 120, 120),
                            C(180, 180, 180),
                            C(185, 185, 185),
                            C(248, 248, 248),
                            C(200, 255, 255),
                            C(0, 160, 0),
                            C(255, 220, 220),
                            C(120, 180, 220),
                            C(120, 120, 255),
                            C(180, 180, 255),
                            C(140, 200, 140),
                            C(200, 140, 140),
                            C(234, 255, 234),
                            C(240, 180, 180),
                            C(200, 220, 200),
                            C(200, 200, 250),
                            C(255, 230, 130),
                            C(240, 200, 240),
                            C(255, 255, 220),
                            C(50, 150, 50),
                            C(192, 204, 192),
                            C(150, 220, 220),
                            C(0, 90, 0),
                            C(130, 80, 80),
                            C(100, 140, 190),
                            C(150, 170, 205),
                            C(200, 200, 220),
                            C(110, 130, 110),
                            C(50, 0, 0),
                            0,
                            0,
                            0,
                            0,
                            0};
#undef C

// Starts as the identity. A code is translated once, not followed further: with 3 mapped to 5 and
// 5 to 7, code 3 still shows slot 5.
int8_t color_remap[90] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                          18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                          36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,
                          54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71,
                          72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89};

// The position of a mask picks its pen style in dash_style, as position % 4 + 1, so the order
// matters. Some masks occur twice and the first place counts: 0x3333 stands at 1 and 7 and gets
// style 2.
static const uint16_t DASH_MASKS[16] = {0xcfcf, 0x3333, 0xf99f, 0x333f, 0x0333, 0x3fff, 0x033f, 0x3333,
                                        0xf99f, 0xcfcf, 0x333f, 0x0333, 0x3fff, 0x033f, 0x0007, 0x0000};

static uint8_t getdc_flag;           // draw_dc was taken from a window here
static win_rec *getdc_window;        // that window
static gdi_obj *own_pen, *own_brush; // the context's own, put back at the end
// Created by select_pen and select_brush and deleted in this layer. While a nested target is
// active the outer pair is kept in its draw_state_rec.
static gdi_obj *made_pen, *made_brush;
// The font last selected by sf, which is not deleted here. Null makes the next sf call select its
// font even if it is the same one.
static gdi_obj *cur_font;

// Caches: what the made pen, brush and the text colours now hold.
static uint32_t pen_cache_color, brush_cache_color;
static int pen_cache_width, pen_cache_style;
static int text_cache_code, text_cache_fade, back_cache_code, bk_cache_mode;

// Dash stepping.
static uint8_t own_dash;
// Pixels covered by one mask bit.
static int dash_unit = 2;
// The mask bit in force, and below it the pixels already spent on that bit.
static uint16_t dash_bit = 1;
static int dash_count;
// Where the last dashed line ended. A line that starts exactly here carries the pattern on; the
// initial value is a point far off the usual drawing area.
static int dash_end_x = -32768, dash_end_y = -32768;
// The pending stroke: its vertices, with the last entry being the end that moves with every
// stepped pixel. dash_npts is 0 for no stroke and otherwise at least 2; dash_step keeps it at 9 or
// less, inside the ten places.
static plat_point dash_pts[10];
static int dash_npts;

// Puts values in the caches that the real settings don't take, so the next use of each goes to the
// context. 245 lies outside int8_t, and a pen width or style of -11 doesn't occur. The made
// objects themselves stay.
void reset_draw_cache() {
    pen_cache_color = brush_cache_color = (uint32_t)-11;
    pen_cache_width = pen_cache_style = -11;
    text_cache_code = back_cache_code = 245;
    text_cache_fade = -11;
    bk_cache_mode = 245;
}

// ---------------------------------------------------------------------------
// Colours

void set_color_remap(int code, int value) {
    if (code >= 0 && code < 90) {
        color_remap[code] = (int8_t)value;
        return;
    }
    // Code -1 addresses the whole table; other codes out of range are ignored.
    if (code != -1) return;
    // Value -1 restores the identity. With another value every code shows that one slot, except
    // 19, which keeps its own.
    for (int i = 0; i < 90; i++) color_remap[i] = (int8_t)(value == -1 || i == 19 ? i : value);
}

// Fills slots 26 to 33 in the order of SYS, so SYS_COLOR_BTNFACE, the sixth, lands in slot 31,
// which draw_bitmap_centered reads by number.
void load_system_colors() {
    static const int SYS[8] = {SYS_COLOR_MENU,          SYS_COLOR_MENUTEXT,  SYS_COLOR_HIGHLIGHT,
                               SYS_COLOR_HIGHLIGHTTEXT, SYS_COLOR_GRAYTEXT,  SYS_COLOR_BTNFACE,
                               SYS_COLOR_WINDOW,        SYS_COLOR_WINDOWTEXT};
    for (int i = 0; i < 8; i++) color_table[26 + i] = sys_color(SYS[i]);
    sys_colors_reload = 0;
}

// Moves each channel fade_percent of the way to the target colour, rounding the step towards zero.
// At 50 percent a channel going from 0 to 255 becomes 127, and one going from 255 to 0 becomes
// 128.
uint32_t fade_color(uint32_t rgb) {
    int s = fade_target >= 0 && fade_target < 90 ? fade_target : 0;
    uint32_t t = color_table[s], out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int c = (int)((rgb >> shift) & 255), tc = (int)((t >> shift) & 255);
        // tc - c may be negative, so this must stay signed arithmetic.
        int v = c + (tc - c) * fade_percent / 100;
        out |= (uint32_t)(v & 255) << shift;
    }
    return out;
}

// The unfaded colour of a code; codes outside the table read as slot 15.
static uint32_t plain_color(int code) {
    int slot = code >= 0 && code < 90 ? color_remap[code] : 15;
    // set_color_remap stores its value unchecked, so the slot is checked again before it indexes
    // the table.
    if (slot < 0 || slot >= 90) slot = 15;
    return color_table[slot];
}

uint32_t code_color(int code) {
    uint32_t c = plain_color(code);
    return fade_percent ? fade_color(c) : c;
}

// The pen style of the dash mask: solid, or for a mask the pen does the
// dashing of, the style of its place in the table. A mask outside the
// table is drawn dotted.
static int dash_style() {
    // When the dashes are stepped here, each stroke is drawn as a plain line; a dashed pen would
    // break it up a second time.
    if (!dash_pattern || own_dash) return PEN_SOLID;
    for (int i = 0; i < 16; i++)
        if (DASH_MASKS[i] == dash_pattern) return i % 4 + 1;
    return PEN_DOT;
}

// Makes the pen of a code current, using the present pen_width, dash mask and fade. It returns the
// object it displaced only if that was not a pen made here; null also stands for no change or no
// target.
gdi_obj *select_pen(int code) {
    ensure_draw_target();
    if (!draw_dc) return nullptr;
    uint32_t c = code_color(code);
    int style = dash_style();
    // The final colour is compared and not the code, so a changed fade, remap or table entry is
    // noticed without a reset.
    if (made_pen && c == pen_cache_color && pen_width == pen_cache_width && style == pen_cache_style)
        return nullptr;
    gdi_obj *p = gdi_create_pen(style, pen_width, c);
    // The new pen goes in before the old one is deleted, so that no pen is deleted while the
    // context still has it selected.
    gdi_obj *old = dc_select_object(draw_dc, p);
    if (made_pen) {
        gdi_delete_object(made_pen);
        // The displaced pen has just been deleted, so it must not be handed to the caller.
        if (old == made_pen) old = nullptr;
    }
    made_pen = p;
    pen_cache_color = c, pen_cache_width = pen_width, pen_cache_style = style;
    return old;
}

// Works as select_pen does, with colour as the sole key. After it returns with a target present,
// made_brush is the brush of this code, which fill_rect_brush and paint_polygon_region rely on.
gdi_obj *select_brush(int code) {
    ensure_draw_target();
    if (!draw_dc) return nullptr;
    uint32_t c = code_color(code);
    if (made_brush && c == brush_cache_color) return nullptr;
    gdi_obj *b = gdi_create_solid_brush(c);
    gdi_obj *old = dc_select_object(draw_dc, b);
    if (made_brush) {
        gdi_delete_object(made_brush);
        if (old == made_brush) old = nullptr;
    }
    made_brush = b;
    brush_cache_color = c;
    return old;
}

// Stores the codes without touching the context; apply_text_colors carries them over at the next
// draw_text.
void set_text_colors(int text_code, int back_code) {
    text_color_code = (int8_t)text_code;
    back_color_code = (int8_t)back_code;
}

void set_bk_transparent(int flag) {
    if (!draw_dc) return;
    int mode = flag ? BK_TRANSPARENT : BK_OPAQUE;
    // set_dash and the text output both change this mode, so they share one cached value and each
    // sees what the other left.
    if (mode == bk_cache_mode) return;
    dc_set_bk_mode(draw_dc, mode);
    bk_cache_mode = mode;
}

// The text colours of the next text output; the background is never faded.
static void apply_text_colors() {
    int changed = 0;
    // The fade is part of the key because the same code gives another colour under another fade.
    if (text_color_code != text_cache_code || fade_percent != text_cache_fade) {
        dc_set_text_color(draw_dc, code_color(text_color_code));
        text_cache_code = text_color_code;
        text_cache_fade = fade_percent;
        changed = 1;
    }
    // The mode is worked out anew for each text, since set_dash may have switched it since the
    // last one.
    int mode = back_color_code == -2 ? BK_TRANSPARENT : BK_OPAQUE;
    // While the background code is -2 this return isn't taken, as back_cache_code holds 245 or an
    // opaque code. The mode cache in set_bk_transparent then saves the call.
    if (!changed && back_color_code == back_cache_code && mode == bk_cache_mode) return;
    set_bk_transparent(mode == BK_TRANSPARENT);
    // The background colour is sent in opaque mode only, so the cache still names the colour the
    // context really has after a spell of transparent text.
    if (mode == BK_OPAQUE && back_color_code != back_cache_code) {
        dc_set_bk_color(draw_dc, plain_color(back_color_code));
        back_cache_code = back_color_code;
    }
}

// 1 gives 'E' and 6 gives 'J'; a number outside 1 to 6 gives 0.
char slot_letter(int n) {
    return n >= 1 && n <= 6 ? (char)('E' + n - 1) : 0;
}

// ---------------------------------------------------------------------------
// Targets

dc_rec *draw_begin(dc_rec *dc) {
    return draw_begin_dc(dc, main_hwnd, nullptr, nullptr, 0);
}

void draw_end() {
    draw_end_dc(main_hwnd, nullptr);
}

// Closes all open begins on a target whose context was taken from a window. It stops when the
// depth reaches 0, and leaves a target alone whose context was passed in by the caller.
void end_window_targets() {
    while (draw_depth > 0 && getdc_flag) draw_end();
}

// Lets a primitive run without a begin by opening the main window's target, which then stays open
// at depth 1. The taking can fail, so callers test draw_dc or measure_dc afterwards.
void ensure_draw_target() {
    if (!draw_dc) draw_begin(nullptr);
}

// Takes dc, or the window's context, as the target below a raised depth.
static dc_rec *take_target(dc_rec *dc, win_rec *window) {
    // A newly taken context doesn't have our font selected, so sf must not skip its next call.
    cur_font = nullptr;
    if (!dc) {
        dc = window ? dc_get_window(window) : nullptr;
        if (!dc) return nullptr;
        // Marks the context as one that draw_end_dc has to release; a dc passed in stays the
        // caller's.
        getdc_flag = 1;
        getdc_window = window;
        if (window == main_hwnd) main_dc = dc;
    }
    // Must be set before select_pen and select_brush below, because these call ensure_draw_target,
    // which would otherwise begin another target.
    draw_dc = measure_dc = dc;
    reset_draw_cache();
    // Read before select_pen(0) and select_brush(0) replace them; draw_end_dc selects them again
    // before the made objects are deleted.
    own_pen = dc_current_object(dc, 1);
    own_brush = dc_current_object(dc, 2);
    select_pen(0);
    select_brush(0);
    if (window && window == main_hwnd) dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    return dc;
}

// Works in two ways. Without a state, begins are counted and share one target. With a state, the
// outer target is put aside in it and a new one starts at depth 1, to be ended by draw_end_dc with
// the same state.
dc_rec *draw_begin_dc(dc_rec *dc, win_rec *window, draw_state_rec *state, const rect_rec *client,
                      int replace) {
    if (!state) {
        if (draw_depth < 120) draw_depth++;
        reset_draw_cache();
        // An open target wins: the dc and window passed in are then ignored and the current
        // context is returned.
        if (draw_dc) return draw_dc;
        dc_rec *got = take_target(dc, window);
        if (!got) draw_depth--; // a context that can't be taken leaves no target
        return got;
    }
    // save_draw_state reads this flag, so it is set first.
    state->replace = replace ? 1 : 0;
    save_draw_state(dc, state, client);
    return take_target(dc, window);
}

// Lowers the depth and takes the target down when it reaches 0. With a state the depth goes to 0
// at once, whatever begins are still open inside. The result is 0 in every case.
int draw_end_dc(win_rec *, draw_state_rec *state) {
    if (draw_depth <= 0) return 0;
    if (state)
        draw_depth = 0;
    else
        draw_depth--;
    if (draw_depth > 0) return 0;
    // A pending dash needs both the context and its pen, so it is drawn before either goes.
    flush_lines();
    dc_rec *inner = draw_dc;
    if (inner) {
        // The context's own objects go back in first, so that the made ones are no longer selected
        // when they are deleted.
        if (own_pen) dc_select_object(inner, own_pen);
        if (own_brush) dc_select_object(inner, own_brush);
    }
    // A pen equal to the saved one belongs to the outer target and must survive.
    if (made_pen && (!state || made_pen != state->pen)) gdi_delete_object(made_pen);
    if (made_brush && (!state || made_brush != state->brush)) gdi_delete_object(made_brush);
    // restore_draw_state deletes made objects too; clearing them here keeps it from deleting the
    // same ones again.
    made_pen = made_brush = nullptr;
    // Noted before the restore, which overwrites getdc_flag and main_dc with the outer target's
    // values.
    dc_rec *taken = getdc_flag ? inner : nullptr;
    int was_main = taken && taken == main_dc;
    if (state) {
        restore_draw_state(state);
    } else {
        draw_dc = measure_dc = nullptr;
        cur_font = nullptr;
        getdc_flag = 0;
        getdc_window = nullptr;
    }
    if (taken) {
        // The system font replaces the one sf selected, so the context is released without holding
        // a font of the cache.
        if (inner) dc_select_object(inner, gdi_stock_object(STOCK_SYSTEM_FONT));
        dc_release_window(taken);
        // After a restore main_dc is the outer target's, so it is cleared only if it still names
        // the released context.
        if (was_main && main_dc == taken) main_dc = nullptr;
    }
    return 0;
}

// Moves the whole drawing state into the record and leaves an empty one for dc at depth 1. dc may
// be null, in which case take_target finds the context afterwards. The caller must have set
// state->replace.
void save_draw_state(dc_rec *dc, draw_state_rec *state, const rect_rec *client) {
    // The system's colours (slots 26-33) are read before anything is drawn
    // with them, and again after the user changed them.
    static uint8_t sys_colors_loaded;
    if (sys_colors_reload || !sys_colors_loaded) {
        load_system_colors();
        sys_colors_loaded = 1;
    }
    reset_draw_cache();
    state->clip = clip_rect;
    if (state->replace) {
        state->client = client_rect;
        // Only the bottom is kept, since the restore builds the other three edges of view_rect
        // from client_rect.
        state->view_bottom = view_rect.bottom;
        if (client) client_rect = *client;
        view_rect = client_rect;
        view_rect.bottom = client_rect.bottom - bottom_band_h;
    }
    state->inner_pen = state->inner_brush = nullptr;
    if (dc) {
        // Putting the outer pen into the inner context returns the pen that context had, which is
        // how it is remembered for the restore.
        if (made_pen) state->inner_pen = dc_select_object(dc, made_pen);
        if (made_brush) state->inner_brush = dc_select_object(dc, made_brush);
    }
    // From here the record holds the outer pen and brush; the globals are set to null below, so
    // the inner target makes its own and cannot delete these.
    state->pen = made_pen;
    state->brush = made_brush;
    state->font = cur_font;
    state->dc = draw_dc;
    state->font_size = font_size;
    state->depth = draw_depth;
    state->getdc = getdc_flag;
    state->getdc_window = getdc_window;
    state->clear = 0;
    state->editor = editor_drawing;
    state->markup = markup_on;
    state->text_code = text_color_code;
    state->back_code = back_color_code;
    state->own_pen = own_pen;
    state->own_brush = own_brush;
    state->main_dc = main_dc;
    draw_dc = measure_dc = dc;
    draw_depth = 1;
    made_pen = made_brush = cur_font = nullptr;
    own_pen = own_brush = nullptr;
    main_dc = nullptr;
    // The inner context counts as not taken by this layer until take_target says otherwise, so
    // draw_end_dc won't release a dc the caller supplied.
    getdc_flag = 0;
    getdc_window = nullptr;
    editor_drawing = 0;
    markup_on = 0;
}

// Ends the inner target and brings back the outer one. The order matters: pending dashes go to the
// inner context first, and the rectangles, depth and target are back before the clip and font are
// set, since both act on the current target.
void restore_draw_state(draw_state_rec *state) {
    dc_rec *inner = draw_dc;
    flush_lines();
    draw_dc = measure_dc = state->dc;
    if (state->replace) {
        client_rect = state->client;
        view_rect = client_rect;
        view_rect.bottom = state->view_bottom;
    }
    // The inner context gets back what it had, so that the objects made for
    // it can go (the outer target's made pen and brush stay).
    if (inner) {
        // inner_pen comes first because own_pen may be the outer target's pen: save_draw_state
        // selects that one into the inner context before take_target reads the current object.
        gdi_obj *p = state->inner_pen ? state->inner_pen : own_pen;
        gdi_obj *b = state->inner_brush ? state->inner_brush : own_brush;
        // Neither is known when the outer target had no made pen and the inner one was begun
        // without take_target, as begin_item_draw does. A stock object then takes the place of the
        // made pen.
        dc_select_object(inner, p ? p : gdi_stock_object(STOCK_BLACK_PEN));
        dc_select_object(inner, b ? b : gdi_stock_object(STOCK_WHITE_BRUSH));
    }
    if (made_pen && made_pen != state->pen) gdi_delete_object(made_pen);
    if (made_brush && made_brush != state->brush) gdi_delete_object(made_brush);
    // The caches describe the inner target's objects. After this the first outer select makes a
    // new pen or brush and deletes the one given back here.
    reset_draw_cache();
    made_pen = state->pen;
    made_brush = state->brush;
    getdc_flag = state->getdc;
    getdc_window = state->getdc_window;
    draw_depth = state->depth;
    own_pen = state->own_pen;
    own_brush = state->own_brush;
    main_dc = state->main_dc;
    text_color_code = state->text_code;
    back_color_code = state->back_code;
    font_size = state->font_size;
    editor_drawing = state->editor;
    markup_on = state->markup;
    // set_clip_r would open the main window's target if there were no context, so without one just
    // the rectangle is put back.
    if (state->dc)
        set_clip_r(&state->clip);
    else
        clip_rect = state->clip;
    // Forces sf to select the font again, which also brings font_cell_h back in line with it. A
    // null saved font changes nothing.
    cur_font = nullptr;
    sf(state->font);
}

// Puts the outer target aside and makes item_dc the target. The replace flag makes client_rect the
// item's rectangle, which must happen before set_clip_r, because set_clip cuts its region to
// client_rect.
void save_window_draw_state(dc_rec *item_dc, const rect_rec *item_client, draw_state_rec *state) {
    state->replace = 1;
    save_draw_state(item_dc, state, item_client);
    // The outer clip is in the outer target's pixels (often the last cell
    // the page repainted): the item draws inside its own rectangle.
    if (item_client && item_dc) set_clip_r(item_client);
}

// Opens an item's own canvas as a nested target. On 0 nothing was changed and d->dc is null, so
// end_item_draw may be called all the same.
int begin_item_draw(const draw_item_rec *item, item_draw_rec *d) {
    d->item = item;
    d->dc = item && item->canvas ? dc_get_window(item->canvas) : nullptr;
    if (!d->dc) return 0;
    d->repaint_was = repaint_on;
    // The primitives do nothing while repaint_on is 0, so it is raised for the item and put back
    // at the end.
    repaint_on = 1;
    // The item's right and bottom lie one past its last pixel, while client_rect and clip_rect
    // include theirs: a width of 0 to 20 becomes 0 to 19.
    rect_rec r = {item->rect.left, item->rect.top, item->rect.right - 1, item->rect.bottom - 1};
    save_window_draw_state(d->dc, &r, &d->state);
    // This path doesn't go through take_target, which sets the alignment for the main window.
    dc_set_text_align(d->dc, TEXT_ALIGN_BASELINE);
    return 1;
}

// The state is restored while the context is still held, as its own pen and brush are put back
// into it. The release is done here because getdc_flag is 0 for this target.
void end_item_draw(item_draw_rec *d) {
    if (!d->dc) return;
    draw_end_dc(d->item->canvas, &d->state);
    dc_release_window(d->dc);
    d->dc = nullptr;
    repaint_on = d->repaint_was;
}

// ---------------------------------------------------------------------------
// Dash stepping

// Draws the pending stroke point to point; a stroke of one pixel is drawn
// to (x + 1, y + 1) so that it shows.
static void dash_flush() {
    if (dash_npts == 0) return;
    // Without a target the stroke is dropped, and the count below is still cleared.
    if (draw_dc) {
        dc_move_to(draw_dc, dash_pts[0].x, dash_pts[0].y);
        if (dash_npts == 2 && dash_pts[0].x == dash_pts[1].x && dash_pts[0].y == dash_pts[1].y)
            dc_line_to(draw_dc, dash_pts[0].x + 1, dash_pts[0].y + 1);
        else
            for (int i = 1; i < dash_npts; i++) dc_line_to(draw_dc, dash_pts[i].x, dash_pts[i].y);
    }
    dash_npts = 0;
}

// Draws what is pending and starts the pattern again from its lowest bit, so a separate line
// begins at the start of the mask.
static void dash_restart() {
    dash_flush();
    dash_bit = 1;
    dash_count = 0;
}

// One stepped pixel: it opens or extends the stroke while the mask bit is
// set, and ends the stroke when the bit is clear.
static void dash_point(int x, int y) {
    if (dash_pattern & dash_bit) {
        if (dash_npts == 0) {
            // Two equal points from the start, so the last entry can move while the first stays as
            // the beginning.
            dash_pts[0] = dash_pts[1] = {x, y};
            dash_npts = 2;
        } else {
            // Moving the end is enough, since the pixels of one dash_step call lie on one straight
            // line; dash_step adds a vertex when the direction may change.
            dash_pts[dash_npts - 1] = {x, y};
        }
    } else if (dash_npts) {
        dash_flush();
    }
    // Each bit lasts dash_unit pixels. Mask 0x0333 with a pen of 2 has a unit of 3, giving 6
    // pixels on, 6 off, 6 on, 6 off, 6 on and 18 off, and then bit 15 wraps to bit 0.
    if (++dash_count >= dash_unit) {
        dash_count = 0;
        dash_bit = dash_bit == 0x8000 ? 1 : (uint16_t)(dash_bit << 1);
    }
}

// Bresenham from (x1, y1) to (x2, y2), both ends included, along y when
// along_y is set.
static void dash_step(int x1, int y1, int x2, int y2, int along_y) {
    if (dash_npts) {
        // The stroke goes on round the corner: its end becomes a vertex.
        if (dash_npts > 8) {
            plat_point last = dash_pts[dash_npts - 1];
            dash_flush();
            dash_pts[0] = dash_pts[1] = last;
            dash_npts = 2;
        } else {
            // The doubled end leaves the corner in place as a vertex, while the copy becomes the
            // new moving end.
            dash_pts[dash_npts] = dash_pts[dash_npts - 1];
            dash_npts++;
        }
    }
    int a1 = along_y ? y1 : x1, a2 = along_y ? y2 : x2; // major axis
    int b1 = along_y ? x1 : y1, b2 = along_y ? x2 : y2; // minor axis
    int dmaj = abs(a2 - a1), dmin = abs(b2 - b1);
    int sa = a2 >= a1 ? 1 : -1, sb = b2 >= b1 ? 1 : -1;
    // From (0, 0) to (4, 2) err starts at 0 and then alternates between 4 and 0, so y runs 0, 0,
    // 1, 1, 2.
    int err = 2 * dmin - dmaj, b = b1;
    for (int a = a1;; a += sa) {
        if (along_y)
            dash_point(b, a);
        else
            dash_point(a, b);
        // Tested after the pixel is stepped, so the end point is included and a line of no length
        // still gives one pixel.
        if (a == a2) break;
        if (err > 0) {
            b += sb;
            err += 2 * (dmin - dmaj);
        } else {
            err += 2 * dmin;
        }
    }
}

// Continues the dash pattern when the line starts where the last one ended, and restarts it
// otherwise. This keeps dashes even along a chain of short lines.
static void dash_line(int x1, int y1, int x2, int y2) {
    if (x1 != dash_end_x || y1 != dash_end_y) dash_restart();
    dash_end_x = x2, dash_end_y = y2;
    // Bounds the number of steps. The end was already noted above, so a line that follows on from
    // a skipped one still counts as connected.
    if (abs(x2 - x1) > 200000 || abs(y2 - y1) > 200000) return;
    float slope = x2 != x1 ? (float)(y2 - y1) / (float)(x2 - x1) : 10000.0f;
    // The slope is cut to a whole number, so lines of 45 degrees or steeper step along y and
    // flatter ones along x: 0.5 and -0.9 give 0, -1.0 gives -1. A vertical line uses 10000 and
    // avoids the division by zero.
    dash_step(x1, y1, x2, y2, (int)slope != 0);
}

// Changes the dash mask. pen_width is read here and only when the mask really changes, so the
// width has to be set before the mask.
void set_dash(unsigned mask) {
    mask &= 0xFFFF;
    // A mask with all bits set has no gaps and is treated as solid.
    if (mask == 0xFFFF) mask = 0;
    if (mask == dash_pattern) return;
    // Comes before the new mask is stored, so the pending stroke ends under the old one.
    dash_restart();
    dash_pattern = (uint16_t)mask;
    dash_unit = pen_width + 1;
    // Pens of width 1 leave the dashes to the context; wider ones are stepped by dash_line.
    own_dash = mask != 0 && pen_width > 1;
    // With a transparent background the gaps of a dashed pen keep what lies under them.
    set_bk_transparent(mask != 0);
}

// Solid lines are on the target at once; a dash stroke still pending is
// drawn here, so that a dashed line is whole before a clip change or the
// end of a target.
void flush_lines() {
    dash_flush();
}

// ---------------------------------------------------------------------------
// Lines and shapes

static rect_rec box_of(int x1, int y1, int x2, int y2) {
    // Corners may be given in any order; the clip tests need them sorted.
    rect_rec r = {x1, y1, x2, y2};
    rect_normalize(&r);
    return r;
}

// The common start of a shape: returns 1 when it is to be drawn.
static int shape_ok(int code, const rect_rec *box) {
    // The cheap tests come first, so a call with nothing to draw doesn't open a target.
    if (code == -2 || !repaint_on) return 0;
    ensure_draw_target();
    return draw_dc && rect_intersects(box, &clip_rect);
}

void draw_line(int x1, int y1, int x2, int y2, int code) {
    if (code == -2 || !repaint_on) return;
    ensure_draw_target();
    if (!draw_dc) return;
    // Comes before the clip test on purpose: a line outside the clip must still be stepped, or the
    // dashes of the next connected line would start at another place in the mask.
    if (dash_pattern && own_dash) {
        select_pen(code);
        dash_line(x1, y1, x2, y2);
        return;
    }
    rect_rec box = box_of(x1, y1, x2, y2);
    if (!rect_intersects(&box, &clip_rect)) return;
    select_pen(code);
    dc_move_to(draw_dc, x1, y1);
    dc_line_to(draw_dc, x2, y2);
}

// ends holds 2 * n points, one pair per line. Lines that miss the clip are dropped and the rest go
// out in a single call.
void draw_lines(const plat_point *ends, int n, int code) {
    if (code == -2 || !repaint_on || !ends || n <= 0) return;
    ensure_draw_target();
    if (!draw_dc) return;
    // Stepped dashes depend on the order and joining of the lines, so they go through draw_line
    // one at a time.
    if (dash_pattern && own_dash) {
        for (int i = 0; i < n; i++)
            draw_line(ends[2 * i].x, ends[2 * i].y, ends[2 * i + 1].x, ends[2 * i + 1].y, code);
        return;
    }
    // The lines that meet the clip, as draw_line keeps them.
    std::vector<plat_point> kept;
    kept.reserve((size_t)(2 * n));
    for (int i = 0; i < n; i++) {
        rect_rec box = box_of(ends[2 * i].x, ends[2 * i].y, ends[2 * i + 1].x, ends[2 * i + 1].y);
        if (!rect_intersects(&box, &clip_rect)) continue;
        kept.push_back(ends[2 * i]);
        kept.push_back(ends[2 * i + 1]);
    }
    if (kept.empty()) return;
    select_pen(code);
    dc_lines(draw_dc, kept.data(), (int)kept.size() / 2);
}

// Joins n points and leaves the path open. The path isn't tested against clip_rect, so the
// context's own clip region does the cutting.
void draw_polyline(const plat_point *points, int n, int code) {
    if (code == -2 || !repaint_on || !points || n < 2) return;
    ensure_draw_target();
    if (!draw_dc) return;
    select_pen(code);
    dc_polyline(draw_dc, points, n);
}

// Selects the solid pen of a code whatever the dash mask holds.
static void select_solid_pen(int code) {
    // The mask is swapped directly and not through set_dash, which would restart the dash pattern
    // and change the background mode.
    uint16_t keep = dash_pattern;
    dash_pattern = 0;
    select_pen(code);
    dash_pattern = keep;
}

void draw_rect_outline(int x1, int y1, int x2, int y2, int code) {
    rect_rec box = box_of(x1, y1, x2, y2);
    if (!shape_ok(code, &box)) return;
    select_solid_pen(code);
    dc_move_to(draw_dc, x1, y1);
    dc_line_to(draw_dc, x1, y2);
    dc_line_to(draw_dc, x2, y2);
    dc_line_to(draw_dc, x2, y1);
    // Back to the first corner, which closes the outline.
    dc_line_to(draw_dc, x1, y1);
}

void draw_rect_outline_r(const rect_rec *r, int code) {
    draw_rect_outline(r->left, r->top, r->right, r->bottom, code);
}

// Fills a box with both edges included. Pen and brush get the same colour, so the border drawn by
// the pen merges with the inside; the pen must be solid or the edge would show gaps.
void fill_rect(int x1, int y1, int x2, int y2, int code) {
    rect_rec box = box_of(x1, y1, x2, y2);
    if (!shape_ok(code, &box)) return;
    select_solid_pen(code);
    select_brush(code);
    if (corner_size)
        dc_round_rect(draw_dc, box.left, box.top, box.right + 1, box.bottom + 1, corner_size, corner_size);
    else
        dc_rectangle(draw_dc, box.left, box.top, box.right + 1, box.bottom + 1);
}

void fill_rect_r(const rect_rec *r, int code) {
    fill_rect(r->left, r->top, r->right, r->bottom, code);
}

// Lends its size to corner_size for one fill_rect call and puts the former value back. Size 0
// gives square corners.
void fill_round_rect(int x1, int y1, int x2, int y2, int code, int size) {
    uint8_t keep = corner_size;
    corner_size = (uint8_t)size;
    fill_rect(x1, y1, x2, y2, code);
    corner_size = keep;
}

void fill_round_rect_r(const rect_rec *r, int code, int size) {
    fill_round_rect(r->left, r->top, r->right, r->bottom, code, size);
}

// Uses no pen, so pen_width and corner_size have no effect on the result.
void fill_rect_brush(int x1, int y1, int x2, int y2, int code) {
    rect_rec box = box_of(x1, y1, x2, y2);
    if (!shape_ok(code, &box)) return;
    select_brush(code);
    dc_fill_rect(draw_dc, box.left, box.top, box.right + 1, box.bottom + 1, made_brush);
}

// The bounding box of n points.
static rect_rec points_box(const plat_point *p, int n) {
    // Starts from the first point, so n must be at least 1; the callers see to that.
    rect_rec r = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < n; i++) {
        if (p[i].x < r.left) r.left = p[i].x;
        if (p[i].x > r.right) r.right = p[i].x;
        if (p[i].y < r.top) r.top = p[i].y;
        if (p[i].y > r.bottom) r.bottom = p[i].y;
    }
    return r;
}

// Paints the polygon region (alternate winding) with the brush of a code;
// a region that can't be made is skipped.
static void paint_polygon_region(const plat_point *points, int n, int code) {
    gdi_obj *rgn = gdi_create_polygon_rgn(points, n, FILL_ALTERNATE);
    if (!rgn) return;
    select_brush(code);
    dc_fill_rgn(draw_dc, rgn, made_brush);
    gdi_delete_object(rgn);
}

// Either code may be -2 on its own, giving just the outline or just the area. That is why the
// common shape_ok test, which returns for a single code, isn't used here.
void fill_quad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int fill_code, int line_code) {
    if (!repaint_on) return;
    plat_point p[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    rect_rec box = points_box(p, 4);
    ensure_draw_target();
    if (!draw_dc || !rect_intersects(&box, &clip_rect)) return;
    if (fill_code != -2) paint_polygon_region(p, 4, fill_code);
    // The remainder joins the last corner to the first: for i = 3 the line ends at p[0].
    for (int i = 0; i < 4; i++) draw_line(p[i].x, p[i].y, p[(i + 1) % 4].x, p[(i + 1) % 4].y, line_code);
    flush_lines();
}

void fill_polygon(const plat_point *points, int n, int code) {
    if (!points || n < 3) return;
    rect_rec box = points_box(points, n);
    if (!shape_ok(code, &box)) return;
    paint_polygon_region(points, n, code);
}

// The array needs room for n + 1 points, since the first point is written behind the last to close
// the outline. When printing, a filled polygon gets its outline as well.
void draw_polygon(plat_point *points, int n, int code, int fill) {
    if (!points || n < 2) return;
    if (fill) fill_polygon(points, n, code);
    if (!fill || printing) {
        points[n] = points[0];
        draw_polyline(points, n + 1, code);
    }
}

// widen shapes the box. With centre (10, 10) and r = 5, 0 gives 5 to 15 both ways, 2 gives 5 to 17
// both ways, and -3 keeps x at 5 to 15 but ends y at 13.
void draw_ellipse(int cx, int cy, int r, int code, int widen, int fill) {
    int grow = widen > 0 ? widen : 0;
    rect_rec box = {cx - r, cy - r, cx + r + grow, widen >= 0 ? cy + r + widen : cy - widen};
    if (!shape_ok(code, &box)) return;
    select_solid_pen(code);
    if (fill) {
        select_brush(code);
        dc_ellipse(draw_dc, box.left, box.top, box.right, box.bottom);
    } else {
        int xr = cx + r + grow;
        // An arc whose start and end are the same point runs the whole way round.
        dc_arc(draw_dc, box.left, box.top, box.right, box.bottom, xr, cy, xr, cy);
    }
}

// Unlike draw_rect_outline, this takes the corners as given, without sorting them, so the left top
// one comes first.
void draw_ellipse_box(int x1, int y1, int x2, int y2, int code, int fill) {
    rect_rec box = {x1, y1, x2, y2};
    if (!shape_ok(code, &box)) return;
    select_solid_pen(code);
    if (fill) {
        select_brush(code);
        dc_ellipse(draw_dc, x1, y1, x2, y2);
    } else {
        dc_arc(draw_dc, x1, y1, x2, y2, x2, (y1 + y2) / 2, x2, (y1 + y2) / 2);
    }
}

void fill_circle(int cx, int cy, int r, int code) {
    draw_ellipse(cx, cy, r, code, 0, 1);
}
void circle_outline(int cx, int cy, int r, int code) {
    draw_ellipse(cx, cy, r, code, 0, 0);
}

// Loads and deletes the bitmap on every call. w and h come from the caller: in a box from 10 to
// 50, a width of 16 with offset 1 starts at x = 10 + 12 + 1 = 23.
void draw_bitmap_centered(const char *name, const rect_rec *r, int w, int h, int offset) {
    if (!repaint_on || !r) return;
    ensure_draw_target();
    if (!draw_dc) return;
    bitmap_rec *bm = bitmap_load_named(name);
    if (!bm) return;
    // Read straight from the table, without remap or fade.
    dc_set_bk_color(draw_dc, color_table[31]);
    back_cache_code = 245; // the background colour changed behind the cache
    int x = r->left + (r->right - r->left - w) / 2 + offset;
    int y = r->top + (r->bottom - r->top - h) / 2 + offset;
    dc_bit_blt(draw_dc, x, y, w, h, bm, 0, 0, ROP_MERGECOPY);
    bitmap_delete(bm);
}

// Copies of drawn pixels are used on image and window targets only, and only while drawing is on.
static int copies_kept() {
    int kind = draw_dc ? dc_kind(draw_dc) : 0;
    return repaint_on && (kind == DC_IMAGE || kind == DC_WINDOW);
}

// Copies a rectangle of the target, both edges included. It returns null unless the whole
// rectangle lies inside both clip_rect and client_rect, since drawing is limited to those and
// pixels beyond them need not be up to date.
bitmap_rec *draw_copy_take(const rect_rec *r) {
    if (!r || !copies_kept() || r->right < r->left || r->bottom < r->top) return nullptr;
    const rect_rec &c = clip_rect, &a = client_rect;
    if (r->left < c.left || r->top < c.top || r->right > c.right || r->bottom > c.bottom) return nullptr;
    if (r->left < a.left || r->top < a.top || r->right > a.right || r->bottom > a.bottom) return nullptr;
    // Pending dashes must be on the target before its pixels are read.
    flush_lines();
    return bitmap_from_dc(draw_dc, r->left, r->top, r->right - r->left + 1, r->bottom - r->top + 1);
}

// Returns 0 when the copy can't be used, so the caller can tell that nothing was put on the
// target.
int draw_copy_put(const bitmap_rec *bm, int x, int y) {
    if (!bm || !copies_kept()) return 0;
    return dc_bit_blt(draw_dc, x, y, bitmap_width(bm), bitmap_height(bm), bm, 0, 0, ROP_SRCCOPY);
}

// Mode 3 turns xor drawing on, and another value goes back to plain copying. It stays on the
// context until changed, so pair the calls.
void set_xor_mode(int mode) {
    ensure_draw_target();
    if (measure_dc) dc_set_rop2(measure_dc, mode == 3 ? ROP2_XORPEN : ROP2_COPYPEN);
}

// ---------------------------------------------------------------------------
// Text

int draw_text(const char *text, int x, int y, int n) {
    // Unlike the shapes, this doesn't open a target: without one it returns 0 and draws nothing.
    if (!draw_dc || !repaint_on || !text) return 0;
    apply_text_colors();
    dc_text_out(draw_dc, x, y, text, n);
    return 1;
}

// Measures in the font now selected, so call sf first. It works with drawing off too, because
// repaint_on isn't tested.
int text_width(const char *text, int n) {
    ensure_draw_target();
    if (!measure_dc || !text || n <= 0) return 0;
    int w = 0, h = 0;
    dc_text_extent(measure_dc, text, n, &w, &h);
    last_text_h = h;
    return w;
}

// Sets the text position to just behind n characters that start at x; it draws nothing.
void advance_text_pos(const char *text, int x, int y, int n) {
    text_pos_x = x + text_width(text, n);
    text_pos_y = y;
}

// Gives the width of the widest line and, through lines, their number. "ab\rcde" counts 2, a break
// at the very end adds an empty line, and null or empty text counts 0. Without a context the lines
// are still counted and the width is 0.
int text_block_extent(dc_rec *dc, const char *text, int *lines, int escapes) {
    if (!dc) dc = draw_dc;
    int widest = 0, count = 0;
    if (text && text[0]) {
        const char *start = text;
        for (const char *p = text;; p++) {
            // The break is 1 character for a carriage return, or 2 for a backslash followed by r
            // when escapes is set.
            int brk = *p == '\r' ? 1 : escapes && p[0] == '\\' && p[1] == 'r' ? 2 : 0;
            if (brk || !*p) {
                int w = 0;
                if (dc) dc_text_extent(dc, start, (int)(p - start), &w, nullptr);
                if (w > widest) widest = w;
                count++;
                if (!*p) break;
                // Skips all but the last character of the break; the loop's own step passes that
                // one, and the next line starts behind it.
                p += brk - 1;
                start = p + 1;
            }
        }
    }
    if (lines) *lines = count;
    return widest;
}

// The height of the selected font's text, taken from one letter; 0 without a target.
int line_height() {
    ensure_draw_target();
    if (!measure_dc) return 0;
    int h = 0;
    dc_text_extent(measure_dc, "i", 1, nullptr, &h);
    return h;
}

// Selects a font and returns its cell height, which it also keeps in font_cell_h. Null or the
// current font changes nothing.
int sf(gdi_obj *font) {
    if (!font || font == cur_font) return font_cell_h;
    gdi_obj *system = gdi_stock_object(STOCK_SYSTEM_FONT);
    int cell = font == system ? -1 : font_cache_cell_h(font);
    // A font the cache gives no height for is refused, and the former font stays selected.
    if (font != system && cell < 0) return font_cell_h;
    if (draw_dc) {
        dc_select_object(draw_dc, font);
        dc_set_text_align(draw_dc, TEXT_ALIGN_BASELINE);
    }
    // The measuring contexts get the same font, or widths would not match the drawn text.
    if (measure_dc && measure_dc != draw_dc) dc_select_object(measure_dc, font);
    if (measure_dc2 && measure_dc2 != draw_dc && measure_dc2 != measure_dc)
        dc_select_object(measure_dc2, font);
    cur_font = font;
    // The system font was given -1 above, so its height is read from the context's metrics; if
    // that fails the former height stays.
    if (cell < 0) {
        text_metrics_rec tm;
        dc_rec *m = measure_dc ? measure_dc : draw_dc;
        cell = m && dc_get_text_metrics(m, &tm) ? tm.height : font_cell_h;
    }
    font_cell_h = cell;
    return cell;
}

// ---------------------------------------------------------------------------
// Clipping

static void select_rect_clip(int l, int t, int r, int b) {
    if (!draw_dc) return;
    gdi_obj *rgn = gdi_create_rect_rgn(l, t, r, b);
    dc_select_clip_rgn(draw_dc, rgn);
    // The context keeps its own copy of the selected region, so this one can be deleted at once.
    gdi_delete_object(rgn);
}

// Sets two things: clip_rect, the plain box the primitives test against, and the context's region,
// which allows for the pen and is cut to client_rect.
void set_clip(int x1, int y1, int x2, int y2) {
    ensure_draw_target();
    clip_rect = box_of(x1, y1, x2, y2);
    // The region hasn't changed yet, so a pending dash is still drawn under the old clip.
    flush_lines();
    int half = pen_width / 2;
    // The region's right and bottom lie one past the last pixel. For a box from 10 to 20, pen 1
    // gives 10 to 21 both ways, while pen 4 gives x 10 to 22 and y 8 to 21.
    rect_rec g = {x1, pen_width < 2 ? y1 : y1 - half, pen_width < 2 ? x2 + 1 : x2 + half, y2 + 1};
    rect_normalize(&g);
    if (g.left < client_rect.left) g.left = client_rect.left;
    if (g.top < client_rect.top) g.top = client_rect.top;
    if (g.right > client_rect.right + 1) g.right = client_rect.right + 1;
    if (g.bottom > client_rect.bottom + 1) g.bottom = client_rect.bottom + 1;
    // A box wholly outside the client area would come out reversed and is made empty: x from 100
    // to 120 in a client ending at 50 gets right = 51, raised to 100.
    if (g.right < g.left) g.right = g.left;
    if (g.bottom < g.top) g.bottom = g.top;
    select_rect_clip(g.left, g.top, g.right, g.bottom);
}

void set_clip_r(const rect_rec *r) {
    set_clip(r->left, r->top, r->right, r->bottom);
}

// Sets clip_rect and the region to exactly this box, without the pen allowance or the cut to
// client_rect. It opens no target.
void select_clip_rect(const rect_rec *r) {
    clip_rect = box_of(r->left, r->top, r->right, r->bottom);
    select_rect_clip(clip_rect.left, clip_rect.top, clip_rect.right + 1, clip_rect.bottom + 1);
}

// Changes the context's region alone. clip_rect stays, so the primitives go on testing the former
// box, and right and bottom here lie one past the last pixel.
void clip_to_rect(const rect_rec *r) {
    select_rect_clip(r->left, r->top, r->right, r->bottom);
}

void get_clip_rect(rect_rec *out) {
    *out = clip_rect;
}

// Rectangles that don't meet give a result with right below left or bottom below top, which the
// caller has to check. The result is built in r first, so out may be the same object as a or b.
void intersect_rect(rect_rec *out, const rect_rec *a, const rect_rec *b) {
    rect_rec r;
    r.left = a->left > b->left ? a->left : b->left;
    r.top = a->top > b->top ? a->top : b->top;
    r.right = a->right < b->right ? a->right : b->right;
    r.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
    *out = r;
}
