// Dialog control helpers over the platform's controls.
//
// Every list filler empties its control first and gives each entry the
// record's id as item data; every writer compares before it writes.
#include "shell/dialog_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/rule_writer_state.h"
#include "model/sel_list.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "panels/infobox_hook.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/hooks.h"
#include "rules/avail.h"
#include "schedfile/header.h"
#include "shell/hover_tips.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "views/hotspots.h"

const char *list_skip_marker;
int list_type_filter;
unsigned char list_side_too;
unsigned char spin_wrap;
unsigned char item_text_setting;
const char *long_time_format;
int item_tip_kind;
unsigned char edit_hook_on;
int edit_item, edit_hook_state, edit_cell_kind, edit_obj_id;
static hook_rec *edit_hook_handle;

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

win_rec *fill_combo_sel_list(win_rec *dialog, int item) {
    win_rec *c = emptied(dialog, item);
    if (!c) return nullptr;
    for (int i = 0; i < sel_count && i < SEL_MAX && sel_ids[i]; i++) {
        const obj_rec *r = sel_objs[i];
        int at = list_add(c, r ? r->name : "");
        list_set_data(c, at, sel_ids[i]);
    }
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

// Whether a record passes the type filter (rules are filtered 1-based).
static int passes_type_filter(const obj_rec *r, int filter) {
    if (filter == 0) return 1;
    if (filter == -1) return r->kind_field < 0;
    return r->kind_field == filter;
}

// The Rule Writer's list: what it leaves out of a list.
static int rule_writer_skips(int kind, const obj_rec *r) {
    if (kind == OBJ_LINE) return !svc_in_page_span((const service_rec *)r);
    // Choosing people on PTO lists only the off-schedule services.
    if (kind == OBJ_SERVICE && writer_sel_kind == 29) return ((const service_rec *)r)->nlines >= 0;
    if (kind == OBJ_STAFF) {
        // Someone who has left (a quit day before today, after the hire day).
        const staff_rec *p = (const staff_rec *)r;
        return p->quit && p->quit < today_jd && p->quit > p->hire && !staff_active_share(p, today_jd);
    }
    return 0;
}

win_rec *fill_node_listbox(win_rec *dialog, int item, obj_rec *list_head) {
    win_rec *c = emptied(dialog, item);
    if (!c) return nullptr;
    int kind = -1;
    for (int k = 0; k < OBJ_KINDS; k++)
        if (obj_lists[k] && *obj_lists[k] == list_head && list_head) kind = k;
    int filter = list_type_filter;
    if (kind == OBJ_RULE && filter > 0) filter--;
    bool writer = item == RULE_WRITER_LIST;
    for (int pass = 0; pass < (list_side_too ? 2 : 1); pass++) {
        obj_rec *head = pass == 0 ? list_head : ost_list;
        for (obj_rec *r = head; r; r = r->next) {
            if (list_side_too) {
                const staff_rec *p = static_cast<const staff_rec *>(r);
                if (cur_site_id) {
                    if (pass == 1 && (staff_at_cur_site(p) || !r->unid)) continue;
                } else if (!staff_in_page_span(p)) {
                    continue;
                }
            }
            if (!passes_type_filter(r, filter)) continue;
            if (writer && rule_writer_skips(pass == 0 ? kind : OBJ_STAFF, r)) continue;
            int at = list_add(c, r->name);
            // The Rule Writer's list carries the records themselves.
            list_set_data(c, at, writer ? (intptr_t)r : r->id);
        }
    }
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

int set_item_date(win_rec *dialog, int item, int day, int flags, const char *prefix) {
    if (day < 0) return 0;
    win_rec *c = get_item(dialog, item);
    if (!c) return 0;
    char d[40], t[160];
    if (flags & 8)
        date_md(day, d, '/');
    else
        date_mdy(day, d, '/');
    snprintf(t, sizeof t, "%s%s%s%s", (flags & 2) && prefix ? prefix : "", d, (flags & 1) ? ", " : "",
             (flags & 1) ? weekday_name(day) : "");
    char had[38];
    get_window_text(c, had, sizeof had);
    if (strcmp(had, t) != 0) set_window_text(c, t);
    return 0;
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

int format_time_of_day(int slot, char *out, int prefix, int style, int five_minutes) {
    enum { QHOURS_PER_HOUR = 4, SLOTS_PER_DAY = 96 };
    slot = custom_time_value(slot) % SLOTS_PER_DAY;
    if (slot < 0) slot += SLOTS_PER_DAY;
    int minutes = (slot % QHOURS_PER_HOUR) * 15;
    if (sch_hdr.fivemin_mode) minutes += five_minutes * 5;
    char mins[8];
    snprintf(mins, sizeof mins, ":%02d", minutes);
    if (style == 4) return snprintf(out, 24, "%02d%s", slot / QHOURS_PER_HOUR, mins);
    int hour = ((slot / QHOURS_PER_HOUR) + 11) % 12 + 1;
    char letter = slot >= 48 ? 'p' : 'a';
    if (style >= 1 && style <= 3)
        return snprintf(out, 24, "%s%d%s%c", prefix ? "- " : "", hour, minutes ? mins : "", letter);
    // The long format is the program's own text with these four fields.
    return snprintf(out, 24, long_time_format ? long_time_format : "%s%d%s %cm", prefix ? "To " : "", hour,
                    mins, letter);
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

int set_item_tip(win_rec *dialog, int item, const char *text, const rect_rec *rect) {
    rect_rec r;
    if (!item_region(dialog, item, rect, &r)) return 0;
    // An item painted again replaces its tip in that place.
    if (!add_hotspot_rect(dialog, text, 0, item, &r, nullptr, HOTSPOT_REPLACE)) return 0;
    hotspot_rec *h = (hotspot_rec *)found_obj;
    h->tip_kind = item_tip_kind;
    return h->id;
}

void remove_item_tips(win_rec *dialog) {
    if (dialog) remove_hotspots(dialog, nullptr);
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
        if (set_item_tip(dialog, item, text, rect)) h = (hotspot_rec *)found_obj;
    } else if (rect && add_hotspot_rect(main_hwnd, text, 0, item, rect)) {
        h = (hotspot_rec *)found_obj;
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
    if (edit_hook_mouse((unsigned)message)) return 1;
    return call_next_mouse_hook(edit_hook_handle, code, message, info);
}

int edit_hook(int n) {
    if (n > 0 && !edit_hook_handle) {
        tip_cancel();
        // The record the cursor cell holds: on a block page's service cell,
        // the service (the cell's own id).
        edit_cell_kind = cpg ? cursor_cell_kind() : 0;
        edit_obj_id = cpg ? cell_obj_id(cursor_col, cursor_row) : 0;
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
