// Dialog control helpers over the platform's controls.
//
// Every list filler empties its control first and gives each entry the
// record's id as item data; every writer compares before it writes.
#include "shell/dialog_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/records.h" // hotspot_rec
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/hooks.h"
#include "shell/messages.h"

const char *list_skip_marker;
unsigned char spin_wrap;
unsigned char item_text_setting;
int item_tip_kind;
unsigned char edit_hook_on;
int edit_item, edit_hook_state, edit_cell_kind, edit_obj_id;
static hook_rec *edit_hook_handle;
item_tip_hooks_rec item_tip_hooks;
edit_field_hooks_rec edit_field_hooks;

// ===========================================================================
// Filling lists
// ===========================================================================

// The control of a dialog item, emptied; null when there is none.
static win_rec *emptied(win_rec *dialog, int item) {
    win_rec *c = get_item(dialog, item);
    if (c) list_reset(c);
    return c;
}

int add_combo_item(win_rec *dialog, int item, intptr_t data, const char *text) {
    win_rec *c = get_item(dialog, item);
    if (!c) return -1;
    int i = list_add(c, text);
    list_set_data(c, i, data);
    return i;
}

static void add_record(win_rec *c, const obj_rec *r) {
    int i = list_add(c, r->name);
    list_set_data(c, i, r->id);
}

win_rec *fill_combo(win_rec *dialog, int item, const char *const *texts, obj_rec *list_head) {
    win_rec *c = emptied(dialog, item);
    if (!c) return nullptr;
    for (int i = 0; texts && texts[i]; i++)
        if (texts[i] != list_skip_marker) list_add(c, texts[i]);
    for (obj_rec *r = list_head; r; r = r->next) add_record(c, r);
    return c;
}

win_rec *fill_combo_fmt(win_rec *dialog, int item, obj_rec *first, const char *format, obj_rec *selected) {
    win_rec *c = emptied(dialog, item);
    if (!c) return nullptr;
    for (obj_rec *r = first; r; r = r->next) {
        char t[200];
        // The format is the program's own, with one "%s".
        snprintf(t, sizeof t, format ? format : "%s", r->name);
        int i = list_add(c, t);
        list_set_data(c, i, r->id);
        if (r == selected) list_set_sel(c, i);
    }
    return c;
}

win_rec *fill_number_combo(win_rec *dialog, int item, int from, int to, int step, const char *format) {
    win_rec *c = emptied(dialog, item);
    if (!c) return nullptr;
    if (step <= 0) step = 1;
    for (int v = from; v <= to; v += step) {
        char t[40];
        snprintf(t, sizeof t, format ? format : "%d", v);
        list_add(c, t);
    }
    return c;
}

win_rec *fill_combo_list(win_rec *dialog, int item, obj_rec *list_head) {
    win_rec *c = emptied(dialog, item);
    if (!c) return nullptr;
    for (obj_rec *r = list_head; r; r = r->next)
        if (r->mark) add_record(c, r);
    return c;
}

// ===========================================================================
// Writing and reading controls
// ===========================================================================

int set_text_if_changed(win_rec *window, const char *text) {
    if (!window) return 0;
    char had[420];
    get_window_text(window, had, sizeof had);
    if (text && strcmp(had, text) == 0) return 0;
    set_window_text(window, text ? text : "");
    return 1;
}

// A dialog item's rectangle in the dialog's client coordinates (right and
// bottom excluded).
static int item_client_rect(win_rec *dialog, win_rec *item, rect_rec *out) {
    rect_rec r;
    if (!item || !get_window_rect(item, &r)) return 0;
    point_rec a{r.left, r.top}, b{r.right, r.bottom};
    screen_to_client(dialog, &a);
    screen_to_client(dialog, &b);
    *out = {a.x, a.y, b.x, b.y};
    return 1;
}

int align_item_edge(win_rec *dialog, int item, int other, int side, int other_side) {
    if (!dialog || side < 0 || side > 3 || other_side < 0 || other_side > 3) return 0;
    win_rec *w = get_item(dialog, item);
    rect_rec r, o;
    if (!item_client_rect(dialog, w, &r) || !item_client_rect(dialog, get_item(dialog, other), &o)) return 0;
    int edges[4] = {r.left, r.top, r.right, r.bottom};
    const int at[4] = {o.left, o.top, o.right, o.bottom};
    if (edges[side] == at[other_side]) return 0;
    edges[side] = at[other_side];
    if (edges[2] <= edges[0] || edges[3] <= edges[1]) return 0;
    move_window(w, edges[0], edges[1], edges[2] - edges[0], edges[3] - edges[1], 1);
    return 1;
}

void set_named_caption(win_rec *window, const char *title, const char *joiner, const char *name) {
    if (!window) return;
    char text[200];
    if (name)
        snprintf(text, sizeof text, "%s%s%s", title, joiner, name);
    else
        snprintf(text, sizeof text, "%s", title);
    set_window_text(window, text);
}

void enable_if_changed(win_rec *window, int enable) {
    if (window && is_enabled(window) != (enable != 0)) enable_window(window, enable);
}

static int enable_one(win_rec *w, void *arg) {
    enable_window(w, *(int *)arg);
    return 1;
}

int enable_children(win_rec *window, int enable) {
    if (window) enum_child_windows(window, enable_one, &enable);
    return 0;
}

void set_window_style_bits(win_rec *window, uint32_t bits, int on) {
    if (!window) return;
    uint32_t st = control_style(window);
    control_set_style(window, on ? st | bits : st & ~bits);
}

// Controls repaint themselves on Qt; erasing has no meaning there.
void invalidate_item(win_rec *dialog, int item) {
    if (win_rec *c = dialog ? get_item(dialog, item) : nullptr) invalidate_rect(c, nullptr, 1);
}

void invalidate_item_noerase(win_rec *dialog, int item) {
    if (win_rec *c = dialog ? get_item(dialog, item) : nullptr) invalidate_rect(c, nullptr, 0);
}

int set_item_number(win_rec *dialog, int item, int value, const char *format) {
    win_rec *c = get_item(dialog, item);
    if (!c) return 0;
    char t[40];
    snprintf(t, sizeof t, format ? format : "%d", value);
    item_text_setting = 1;
    set_window_text(c, t);
    edit_set_sel(c, 0, -1);
    item_text_setting = 0;
    return 0;
}

int get_item_int(win_rec *dialog, int item) {
    char t[36];
    if (!get_dlg_item_text(dialog, item, t, sizeof t)) return 0;
    return atoi(t); // the leading number with its sign; 0 when there is none
}

int get_combo_text(win_rec *dialog, int item, char *buffer) {
    buffer[0] = 0;
    win_rec *c = get_item(dialog, item);
    if (!c) return -1;
    int sel = list_get_sel(c);
    if (sel >= 0)
        list_get_text(c, sel, buffer, 80);
    else
        get_window_text(c, buffer, 80);
    return sel;
}

int spin_item_value(win_rec *dialog, int *value, int step, int item, int min, int max, const char *format) {
    int old = *value;
    int v = old + step;
    if (v < min) v = spin_wrap ? max : min;
    if (v > max) v = spin_wrap ? min : max;
    *value = v;
    if (item) {
        set_item_number(dialog, item, v, format);
        if (dialog && get_active_window() == dialog) set_focus(get_item(dialog, item));
    }
    return v != old ? 1 : 0;
}

// ===========================================================================
// Hover tips on controls
// ===========================================================================

rect_rec control_client_rect(win_rec *box, win_rec *control) {
    rect_rec r{};
    get_window_rect(control, &r);
    point_rec a{r.left, r.top}, b{r.right, r.bottom};
    screen_to_client(box, &a);
    screen_to_client(box, &b);
    return rect_rec{a.x, a.y, b.x, b.y};
}

// The region of a dialog item in the dialog's client coordinates, sides
// inclusive as hover regions keep them. 0 when the item does not exist.
static int item_region(win_rec *dialog, int item, const rect_rec *rect, rect_rec *out) {
    win_rec *c = dialog ? get_item(dialog, item) : nullptr;
    if (!c) return 0;
    point_rec a, b;
    if (rect) {
        // An item being painted gives its own coordinates.
        int dx = c == owner_draw_control ? owner_draw_origin.x : 0;
        int dy = c == owner_draw_control ? owner_draw_origin.y : 0;
        a = {rect->left + dx, rect->top + dy};
        b = {rect->right + dx, rect->bottom + dy};
        client_to_screen(c, &a);
        client_to_screen(c, &b);
    } else {
        rect_rec w;
        get_window_rect(c, &w);
        a = {w.left, w.top};
        b = {w.right - 1, w.bottom - 1};
    }
    screen_to_client(dialog, &a);
    screen_to_client(dialog, &b);
    *out = {a.x, a.y, b.x, b.y};
    return 1;
}

// Registers the tip region of a dialog item with item_tip_kind (an item
// painted again replaces its tip in that place); null when none.
static hotspot_rec *add_item_tip(win_rec *dialog, int item, const char *text, const rect_rec *rect) {
    rect_rec r;
    if (!item_region(dialog, item, rect, &r) || !item_tip_hooks.add_region) return nullptr;
    hotspot_rec *h = item_tip_hooks.add_region(dialog, text, item, &r, 1);
    if (h) h->tip_kind = item_tip_kind;
    return h;
}

int set_item_tip(win_rec *dialog, int item, const char *text, const rect_rec *rect) {
    hotspot_rec *h = add_item_tip(dialog, item, text, rect);
    return h ? h->id : 0;
}

void remove_item_tips(win_rec *dialog) {
    if (dialog && item_tip_hooks.remove_regions) item_tip_hooks.remove_regions(dialog);
}

int set_item_tip_kind(win_rec *dialog, int item, const char *text, const rect_rec *rect, int kind) {
    int was = item_tip_kind;
    item_tip_kind = kind;
    int id = set_item_tip(dialog, item, text, rect);
    item_tip_kind = was;
    return id;
}

hotspot_rec *set_item_hot_spot(win_rec *dialog, int item, const char *text, const rect_rec *rect, int kind,
                               int value) {
    hotspot_rec *h = nullptr;
    if (dialog) {
        h = add_item_tip(dialog, item, text, rect);
    } else if (rect && item_tip_hooks.add_region) {
        h = item_tip_hooks.add_region(main_hwnd, text, item, rect, 0);
    }
    if (!h) return nullptr;
    h->tip_kind = kind;
    h->key2 = value;
    return h;
}

// ===========================================================================
// The edit-field hook
// ===========================================================================

// Typing into an edit field of a box: a Ctrl+click in the InfoBox's pager
// field asks for the paging server; every other mouse event passes on.
// The keyboard hook hands this hook's keys to edit_hook_key.
static intptr_t edit_hook_proc(int code, uintptr_t message, const mouse_hook_rec *info) {
    if (code < 0) return call_next_mouse_hook(edit_hook_handle, code, message, info);
    if (code == 3) return 0;
    if (edit_field_hooks.mouse && edit_field_hooks.mouse((unsigned)message)) return 1;
    return call_next_mouse_hook(edit_hook_handle, code, message, info);
}

int edit_hook(int n) {
    if (n > 0 && !edit_hook_handle) {
        // The hover tip goes, and the cursor cell's kind and record are kept.
        if (edit_field_hooks.start) edit_field_hooks.start();
        edit_hook_handle = install_mouse_hook(edit_hook_proc);
        edit_hook_on = 1;
        cancelled = 0;
        edit_hook_state = 0;
        return 1;
    }
    if (n <= 0 && edit_hook_handle) {
        remove_hook(edit_hook_handle);
        edit_hook_handle = nullptr;
        edit_hook_on = 0;
        edit_item = 0;
        edit_hook_state = 0;
        return 1;
    }
    edit_hook_state = 0;
    return 0;
}
