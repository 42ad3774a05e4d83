// The cross-cover box. See xcover_box.h.
#include "panels/xcover_box.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "panels/staffed_lines.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "rules/box_refresh.h"
#include "rules/list_item.h"
#include "rules/staffing.h"
#include "rules/xc_setup_box.h"
#include "rules/xcover_edit.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/dialog_layout.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/clinic_label.h"
#include "views/draw.h"
#include "views/hotspots.h"
#include "views/redraw.h"

// Shows and edits which rotations exchange cross cover with the rotation under the cursor, and
// turns into a list of possible helpers on a short-staffed call cell. A refresh works out the mode
// from the cursor, keeps it in xc_box_mode with the rotation's id in xc_service, and refills the
// list; drawing and clicking then rely on those two values. The choices sit in xc_chosen, indexed
// by service id: a click flips one, apply_xcover_choice takes it from there, and refresh_all_views
// follows.
win_rec *xcover_hwnd;
int xc_box_mode;
static int xc_help_index; // day help: the day index of the cell the list is for
static int16_t xcover_min[2];
// While this is set, refresh_xcover_box only repaints the list, so the entries are not thrown away
// under the user's click.
static unsigned char xcover_clicking; // a click's refresh leaves the list as it is

// Colour slots run from 1 to 20; click_entry wraps at both ends.
enum { XCB_ANCHOR = 13, XC_SHOWN_GIVERS = 18, XC_COLOR_SLOTS = 20, CLINIC_LABEL_COLOR = 1 };

// Folds any nonzero value to 1, so that a masked bit such as xc_halves & 2 can be passed as it is.
static void set_dlg_check(win_rec *w, int item, int value) {
    check_dlg_button(w, item, value != 0);
}

// Whether some person of the page's staff type has the rotation as
// assignment in the cursor block.
static int assigned_here(int id) {
    // A type of 0 switches the staff type filter off, and then everyone in staff_list is looked
    // at.
    int type = cpg ? cpg->staff_type : 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        const staff_rec *s = (const staff_rec *)o;
        if (type && s->kind_field != type) continue;
        // A match under either value of the last argument is enough.
        if (main_value_of(s, cursor_col, 0) == id || main_value_of(s, cursor_col, 1) == id) return 1;
    }
    return 0;
}

// Sets all the controls alike; refresh_xcover_box calls it first and then switches off single
// controls that do not apply.
static void enable_all(win_rec *w, int on) {
    for (int id : {XCB_MODE, XCB_SETUP, XCB_CLEAR, XCB_ALL, XCB_LIST, XCB_HALF1, XCB_HALF2})
        enable_dlg_item(w, id, on);
}

// ---- Day help: the people who may help a short-staffed line ----

// The line of the cursor's staff cell on a call page when the cell's
// staffing tally is short in the morning or the afternoon, else null.
static service_rec *day_help_line() {
    if (!call_page || !cpg || cursor_col < 1 || cursor_row < 1) return nullptr;
    if (cursor_cell_kind() != CK_PERSON) return nullptr;
    select_row(cursor_row);
    obj_rec *row = cur_row;
    // The lookup must give back this very row before the cast: it shows that the row is a line and
    // not another kind of object.
    if (!row || find_obj(OBJ_LINE, row->id) != row) return nullptr;
    service_rec *line = (service_rec *)row;
    // Called for staff_shortfall and staff_shortfall_pm, which the next line reads, so nothing may
    // come between the two.
    staffing_shortfall(cursor_col, cursor_row, line, nullptr, nullptr);
    return staff_shortfall > 0 || staff_shortfall_pm > 0 ? line : nullptr;
}

// A person's rotation on a day index: in block schedules the service the
// day holds, else none.
static const obj_rec *rotation_on(const staff_rec *s, int index) {
    if (!acad_sched || !s->days || index < 1 || index > DAY_LAST_INDEX) return nullptr;
    int id = s->days->v[index];
    // Only ids from 1 to below XC_GROUP_BASE are looked up as services; other day values count as
    // no rotation.
    return id > 0 && id < XC_GROUP_BASE ? find_obj(OBJ_SERVICE, id) : nullptr;
}

// Mode 2: the caption, the controls that do not apply, and the people the
// InfoBox offers for the cell, each with the rotation they are on.
static void fill_day_help(win_rec *w, win_rec *l) {
    char caption[40];
    snprintf(caption, sizeof caption, "%s day help", "Cross cover");
    set_window_text(w, caption);
    // Setup and the list stay enabled, as enable_all left them.
    for (int id : {XCB_MODE, XCB_ALL, XCB_CLEAR, XCB_HALF1, XCB_HALF2}) enable_dlg_item(w, id, 0);
    // Kept for draw_help_item, which runs later, when the items are painted, and must use the day
    // the list was made for.
    xc_help_index = column_day_index(cursor_col);
    // Listed as the cross-cover box lists people: in block schedules the
    // givers of cross cover among the cell's candidates.
    select_row(cursor_row);
    // The flag alters what build_sel_list collects, so it is up for this one call only; left on,
    // it would affect later selection lists too.
    xcov_selection = 1;
    build_sel_list(OBJ_STAFF);
    xcov_selection = 0;
    for (int k = 0; k < sel_count && sel_ids[k]; k++) {
        const staff_rec *s = (const staff_rec *)sel_objs[k];
        // An entry is listed only when looking up its id leads back to the same person.
        if (!s || find_obj(OBJ_STAFF, s->id) != s) continue;
        const obj_rec *rot = rotation_on(s, xc_help_index);
        char text[2 * NAME_SIZE + 8];
        if (rot)
            snprintf(text, sizeof text, "%s  (%s)", s->name, rot->name);
        else
            snprintf(text, sizeof text, "%s", s->name);
        // The item carries the person's id, not a pointer, so drawing looks the person up afresh
        // and skips one that is no longer found.
        list_set_data(l, list_add(l, text), s->id);
    }
}

// A day-help item: the person's text, then the morning and afternoon
// clinic labels at the item's right edge when the person has clinics.
static void draw_help_item(const draw_item_rec *di) {
    const staff_rec *s = (const staff_rec *)find_obj(OBJ_STAFF, (int)di->item_data);
    if (!s) return;
    char text[2 * NAME_SIZE + 8] = "";
    if (di->control) list_get_text(di->control, (int)di->item_id, text, sizeof text);
    draw_list_item(di, text, 0, -1, 0, 0, nullptr);
    // Bit 1 of the mask stands for a morning label, bit 2 for an afternoon one; 3 draws both.
    int mask = staffed_lines_mask(s, day_of_index(xc_help_index));
    // Labels are added only when the whole item is painted, not on a mere change of selection or
    // focus.
    if (!(mask & 3) || !(di->action & DRAW_ENTIRE)) return;
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    // The labels are placed from this shrunken rectangle. An item with top 20, right 200 and
    // bottom 36 gives right 199 and bottom 35, so both labels start at x 196, the morning one at y
    // 21 and the afternoon one at y 30.
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    // The item's old hotspots go before the labels are drawn again, so that repeated painting does
    // not pile them up.
    remove_hotspots(di->control, &r);
    int x = r.right - 3;
    if (mask & 1)
        draw_clinic_label(di->control, XCB_LIST, x, r.top + 1, CLINIC_AM, xc_help_index, CLINIC_LABEL_COLOR,
                          s);
    if (mask & 2)
        draw_clinic_label(di->control, XCB_LIST, x, r.bottom - 5, CLINIC_PM, xc_help_index,
                          CLINIC_LABEL_COLOR, s);
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
}

// Rebuilds the box from the cursor: mode first, then the controls, then the list. Returns 0 only
// when the box is closed.
int refresh_xcover_box() {
    win_rec *w = xcover_hwnd;
    if (!w) return 0;
    win_rec *l = get_item(w, XCB_LIST);
    if (xcover_clicking) {
        // Repainting is enough here because MSG_DRAWITEM reads xc_chosen anew for each entry.
        invalidate_rect(l, nullptr, 0);
        return 1;
    }
    service_rec *rot = block_page ? xcover_cursor_rotation() : nullptr;
    // Day help is tried only when there is no rotation to edit, so the two modes cannot overlap.
    service_rec *short_line = rot ? nullptr : day_help_line();
    xc_box_mode = rot ? 1 : short_line ? 2 : 0;
    xc_service = rot ? rot->id : 0;
    enable_all(w, xc_box_mode != 0);
    set_dlg_check(w, XCB_HALF1, xc_halves & 1);
    set_dlg_check(w, XCB_HALF2, xc_halves & 2);
    list_reset(l);
    remove_hotspots(l, nullptr); // the day-help items' clinic labels
    win_rec *combo = get_item(w, XCB_MODE);
    list_reset(combo);
    // The order matters: the index in this combo is used directly as the xcov value, both when
    // shown here and when handed to set_xcover_mode.
    for (const char *t : {"None", "To", "From"}) list_add(combo, t);
    if (xc_box_mode == 2) {
        fill_day_help(w, l);
        return 1;
    }
    if (!rot) {
        set_window_text(w, "Cross cover");
        return 1;
    }
    list_set_sel(combo, rot->xcov <= XC_FROM ? rot->xcov : 0);
    select_row(cursor_row);
    // Only a staff row has a block split; on another row the cell counts as unsplit.
    int split = cur_row && find_obj(OBJ_STAFF, cur_row->id) == cur_row
                    ? ((staff_rec *)cur_row)->block_split[cursor_col]
                    : 0;
    // The half boxes can be used only in the block view and on a cell that is not already split.
    int halves = block_view && !split;
    enable_dlg_item(w, XCB_HALF1, halves);
    enable_dlg_item(w, XCB_HALF2, halves);
    char caption[2 * NAME_SIZE + 40];
    // A rotation without a direction has nothing to choose from: the list stays empty, and Clear
    // and All are off.
    if (rot->xcov == XC_NONE) {
        snprintf(caption, sizeof caption, "No %s for %s", "Cross cover", rot->name);
        set_window_text(w, caption);
        enable_dlg_item(w, XCB_CLEAR, 0);
        enable_dlg_item(w, XCB_ALL, 0);
        return 1;
    }
    if (rot->xcov == XC_TO)
        snprintf(caption, sizeof caption, "%s %s from %s", "Cross cover", cur_row ? cur_row->name : "",
                 rot->name);
    else
        snprintf(caption, sizeof caption, "%s %s", "Cross cover", rot->name);
    set_window_text(w, caption);
    int16_t givers[XC_SHOWN_GIVERS + 1];
    int n = xcover_givers(givers, XC_SHOWN_GIVERS + 1, 3, nullptr);
    // The list holds the opposite direction: a rotation set to "To" is offered those set to
    // "From", and the other way round.
    int other = rot->xcov == XC_TO ? XC_FROM : XC_TO, listed = 0;
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        // The id range also matters for xc_chosen, which is indexed by this id below.
        if (s->xcov != other || o->id <= 0 || o->id >= XC_GROUP_BASE) continue;
        // A "From" rotation is offered only rotations that somebody has in the cursor block; a
        // "To" rotation gets them all.
        if (rot->xcov == XC_FROM && !assigned_here(o->id)) continue;
        list_set_data(l, list_add(l, o->name), o->id);
        listed++;
        int chosen = 0;
        // An entry shows as chosen when its id is among the n givers just collected.
        for (int i = 0; i < n && !chosen; i++) chosen = givers[i] == o->id;
        xc_chosen[o->id] = (unsigned char)chosen;
    }
    enable_dlg_item(w, XCB_CLEAR, n > 0);
    // The message appears only while this box is the active window, so refreshes made during work
    // in another window do not interrupt with it.
    if (!listed && get_active_window() == w)
        plat_message_box(w,
                         "There are no rotations to select.\rUse 'Setup' in the Cross Cover dialog\rto "
                         "configure cross-cover rotations.",
                         "Cross cover", 0);
    return 1;
}

// Zeroes the mark of every object of every kind. Both callers do this just before
// apply_xcover_choice when the rotation is set to "From".
static void clear_scratch_marks() {
    for (int k = 0; k < OBJ_KINDS; k++)
        for (obj_rec *o = first_obj(k); o; o = o->next) o->mark = 0;
}

// A click on a listed rotation: Ctrl or Alt steps its colour slot, else it
// is chosen or unchosen and the choice written.
static void click_entry(win_rec *w, int i) {
    win_rec *l = get_item(w, XCB_LIST);
    service_rec *rot = (service_rec *)find_obj(OBJ_SERVICE, xc_service);
    // With no selected entry i is negative and the id becomes 0, which ends in the return below.
    int id = i >= 0 ? (int)list_get_data(l, i) : 0;
    service_rec *s = id > 0 && id < XC_GROUP_BASE ? (service_rec *)find_obj(OBJ_SERVICE, id) : nullptr;
    if (!rot || !s) return;
    // The 0x8000 bit of the key state means that the key is down.
    int ctrl = key_state(VKEY_CONTROL) & 0x8000, alt = key_state(VKEY_MENU) & 0x8000;
    if (ctrl || alt) {
        // Ctrl steps up and Alt steps down, Ctrl winning when both are held. From slot 20 Ctrl
        // gives 21, which wraps to 1; from slot 1 Alt gives 0, which wraps to 20.
        int slot = s->xccu + (ctrl ? 1 : -1);
        if (slot > XC_COLOR_SLOTS) slot = 1;
        if (slot < 1) slot = XC_COLOR_SLOTS;
        s->xccu = (uint8_t)slot;
        // Each cover group keeps its own copy of its members' colours, so the new slot is written
        // there too or the groups would keep the old one.
        for (obj_rec *o = xcov_list; o; o = o->next) {
            xcov_rec *g = (xcov_rec *)o;
            for (int k = 0; k < g->count && k < MAX_XCOV_MEMBERS; k++)
                if (g->members[k] == id) g->member_colors[k] = (uint8_t)slot;
        }
        full_redraw();
    } else {
        xc_chosen[id] = !xc_chosen[id];
        if (rot->xcov == XC_FROM) clear_scratch_marks();
        apply_xcover_choice(1);
    }
    xcover_clicking = 1;
    refresh_all_views();
    xcover_clicking = 0;
    // Editing switches the cross-cover markers on; the extra redraw is needed only when they were
    // off.
    if (!settings.xcov_markers) {
        settings.xcov_markers = 1;
        full_redraw();
    }
    if (main_hwnd) set_focus(main_hwnd);
}

// Empties the whole table, not just the listed entries, and then takes the same path as a click.
// The list is not held back here, so a refresh may refill it.
static void clear_choice() {
    service_rec *rot = (service_rec *)find_obj(OBJ_SERVICE, xc_service);
    if (!rot) return;
    memset(xc_chosen, 0, sizeof xc_chosen);
    if (rot->xcov == XC_FROM) clear_scratch_marks();
    apply_xcover_choice(1);
    refresh_all_views();
}

static intptr_t xcover_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Must be set before the refresh below, which returns at once while xcover_hwnd is null.
        xcover_hwnd = w;
        dialog_layout_init(w, get_item(w, XCB_LIST), XCB_ANCHOR, xcover_min, settings.xcover_pos,
                           settings.xcover_size, 1.0, 0.65);
        set_item_tip(w, XCB_HALF1, "Apply changes to 1st half of block", nullptr);
        set_item_tip(w, XCB_HALF2, "Apply changes to 2nd half of block", nullptr);
        refresh_xcover_box();
        return 1;
    case MSG_SIZE:
        dialog_layout_control(w, get_item(w, XCB_LIST), XCB_ANCHOR, xcover_min, settings.xcover_pos,
                              settings.xcover_size);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.xcover_pos);
        return 1;
    case MSG_CLOSE:
        close_xcover_box();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id != XCB_LIST) return 0;
        if (xc_box_mode == 2) {
            draw_help_item(di);
            return 1;
        }
        int id = (int)di->item_data;
        const obj_rec *s = id > 0 && id < XC_GROUP_BASE ? find_obj(OBJ_SERVICE, id) : nullptr;
        // An item without a valid service is reported as handled with nothing drawn.
        if (!s) return 1;
        draw_list_item(di, s->name, xc_chosen[id], -1, 0, LI_CHECK, s);
        return 1;
    }
    case MSG_COMMAND: {
        // The low 16 bits name the control and the high 16 bits the event: 0x00010432 is control
        // 1074 with code 1.
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == XCB_LIST && code == LIST_SELCHANGE) {
            click_entry(w, list_get_sel(get_item(w, XCB_LIST)));
            return 1;
        }
        if (id == XCB_MODE && code == COMBO_SELCHANGE) {
            service_rec *rot = (service_rec *)find_obj(OBJ_SERVICE, xc_service);
            // The views follow only when the mode was really set, but the box is refreshed either
            // way, so the combo goes back to the stored direction if it was not.
            if (rot && set_xcover_mode(rot, list_get_sel(get_item(w, XCB_MODE)))) refresh_all_views();
            refresh_xcover_box();
            return 1;
        }
        if (code != BUTTON_CLICKED) return 0;
        switch (id) {
        case XCB_SETUP:
            open_xc_setup();
            refresh_xcover_box();
            return 1;
        case XCB_CLEAR:
            clear_choice();
            return 1;
        case XCB_ALL: {
            rect_rec r;
            get_window_rect(get_item(w, XCB_ALL), &r);
            // Packs the button's corner into one number, top in the high half and left in the low:
            // left 300 and top 200 give 13107500. The mask keeps a negative left from spilling
            // into the top.
            xcover_set_apply(r.top << 16 | (r.left & 0xFFFF));
            refresh_xcover_box();
            return 1;
        }
        case XCB_HALF1:
        case XCB_HALF2:
            // Both boxes are read again on either click: first half only gives 1, second only 2,
            // both 3.
            xc_halves = (unsigned char)((is_dlg_button_checked(w, XCB_HALF1) ? 1 : 0) |
                                        (is_dlg_button_checked(w, XCB_HALF2) ? 2 : 0));
            refresh_xcover_box();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void open_xcover_box() {
    open_box_once(&xcover_hwnd, "XCOVER", nullptr, xcover_proc, &settings.xcover_open);
}

// Takes the same window global and open flag as open_xcover_box; the two must stay paired.
void close_xcover_box() {
    close_box(&xcover_hwnd, &settings.xcover_open);
}
