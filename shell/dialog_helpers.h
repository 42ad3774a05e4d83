// Dialog control helpers: filling combo and list boxes from the store's
// lists, writing numbers, dates and times of day into controls only when
// their text really changes, reading them back, enabling controls, and the
// edit-field mouse hook.
//
// Refresh routines run after every change, so every writer here leaves a
// control alone when it already shows the text: the boxes do not flicker
// and a field that did not change keeps its caret and selection.
#pragma once

#include <cstdint>

struct win_rec;
struct obj_rec;
struct rect_rec;
struct hotspot_rec;

extern const char *list_skip_marker;    // fill_combo leaves out the entry that is this very text
extern unsigned char spin_wrap;         // spin_item_value wraps instead of clamping
extern unsigned char item_text_setting; // 1 while set_item_number writes (edit-change handlers ignore it)
extern int item_tip_kind; // the tip kind set_item_tip gives (set_item_tip_kind sets it for one call)
// The edit-field mouse hook's state: the field being typed in, and the
// cursor cell's kind and record when the hook went in.
extern unsigned char edit_hook_on;
extern int edit_item, edit_hook_state, edit_cell_kind, edit_obj_id;

// ---- Filling lists (a missing control: null, nothing done) ----------------------------
win_rec *fill_combo(win_rec *dialog, int item, const char *const *texts, obj_rec *list_head);
win_rec *fill_combo_fmt(win_rec *dialog, int item, obj_rec *first, const char *format, obj_rec *selected);
win_rec *fill_number_combo(win_rec *dialog, int item, int from, int to, int step, const char *format);
win_rec *fill_combo_list(win_rec *dialog, int item, obj_rec *list_head);
// One entry with its item data; its index (-1 without the control).
int add_combo_item(win_rec *dialog, int item, intptr_t data, const char *text);

// ---- Writing and reading controls -------------------------------------------------------
// Writes the text only when it differs from what the window shows (at most
// 419 characters compared); 1 when it wrote.
int set_text_if_changed(win_rec *window, const char *text);
void enable_if_changed(win_rec *window, int enable);
// A box's caption: the title alone, or with a name the title, the joiner
// (" for ", ", ") and the name, cut to the caption's room.
void set_named_caption(win_rec *window, const char *title, const char *joiner, const char *name);
int enable_children(win_rec *window, int enable);
// Sets (on) or clears style bits of a control.
void set_window_style_bits(win_rec *window, uint32_t bits, int on);
void invalidate_item(win_rec *dialog, int item);
void invalidate_item_noerase(win_rec *dialog, int item);
// Writes the value (format default "%d") and selects all the text.
int set_item_number(win_rec *dialog, int item, int value, const char *format);
// The leading decimal number of the item's text, 0 when there is none.
int get_item_int(win_rec *dialog, int item);
// The selected entry's text, or the combo's edit text when none is
// selected (buffer of 80 bytes); returns the selected index, -1 none.
int get_combo_text(win_rec *dialog, int item, char *buffer);
// Moves *value by step within min..max (wrapping with spin_wrap) and shows
// it in item; 1 when it changed.
int spin_item_value(win_rec *dialog, int *value, int step, int item, int min, int max, const char *format);

// A control's window rectangle in the box's client coordinates (right and
// bottom exclusive, as window rectangles are).
rect_rec control_client_rect(win_rec *box, win_rec *control);
// Moves one edge of a dialog item (side 0 left, 1 top, 2 right, 3 bottom)
// onto an edge of another item, the item's other edges staying where they
// are. Returns 1 when the item changed, 0 when it did not or either item is
// missing, or the edge would pass the item's opposite edge.
int align_item_edge(win_rec *dialog, int item, int other, int side, int other_side);

// ---- Hover tips on controls ----------------------------------------------------------
// Registers a hover text on a dialog item (owner the dialog, key the item
// id, tip kind item_tip_kind): over the item's window, or over rect taken
// in the item's client coordinates. Returns the region's id, 0 when the
// item does not exist or nothing was registered.
int set_item_tip(win_rec *dialog, int item, const char *text, const rect_rec *rect);
// Removes every hover text registered on a dialog's items.
void remove_item_tips(win_rec *dialog);
// The same with a tip kind of its own.
int set_item_tip_kind(win_rec *dialog, int item, const char *text, const rect_rec *rect, int kind);
// Registers like set_item_tip (a null dialog: rect directly on the main
// window, key = item), then gives the region the tip kind and the second
// key value. Returns the region, null when none.
hotspot_rec *set_item_hot_spot(win_rec *dialog, int item, const char *text, const rect_rec *rect, int kind,
                               int value);
// The hover regions the tips are kept in are the views' (views/hotspots.h),
// reached through these hooks, which the shell sets at start
// (shell/layer_hooks.cpp); null registers nothing.
struct item_tip_hooks_rec {
    // Registers text over r in window w with key item (replace: an item
    // painted again replaces its region there); the region, null when none.
    hotspot_rec *(*add_region)(win_rec *w, const char *text, int item, const rect_rec *r, int replace);
    // Removes every region of window w.
    void (*remove_regions)(win_rec *w);
};
extern item_tip_hooks_rec item_tip_hooks;

// ---- The edit-field hook ----------------------------------------------------------------
// n > 0 installs it, n <= 0 removes it; 1 when the state changed.
int edit_hook(int n);
// What the hook needs of the layers above, set by the shell at start: start
// cancels the hover tip and keeps the cursor cell's kind and record
// (edit_cell_kind, edit_obj_id); mouse is the InfoBox's Ctrl+click in its
// pager field, 1 when it took the mouse message.
struct edit_field_hooks_rec {
    void (*start)();
    int (*mouse)(unsigned message);
};
extern edit_field_hooks_rec edit_field_hooks;
