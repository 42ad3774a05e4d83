// The pool box. See pool_box.h.
//
// A pool stays symmetric: toggle_pool_member rewrites every member's pool
// to list all the others, and on shift pages the members share their
// staffing requirements.
#include "panels/pool_box.h"

#include "model/objects.h"
#include "model/pools.h"
#include "model/row_preds.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "panels/toolbox.h"
#include "platform/dialog.h"
#include "rules/avail.h"
#include "rules/list_item.h"
#include "rules/side_box.h"
#include "shell/box_common.h"
#include "shell/dialog_layout.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "views/box_refresh.h"

win_rec *pool_hwnd;
static int16_t pool_min[2];
static unsigned char pool_clicking; // a click's refresh leaves the list as it is

enum { POOL_ANCHOR = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM };

service_rec *pool_owner() {
    if (shift_page && cur_row && find_obj(OBJ_LINE, cur_row->id) == cur_row) return (service_rec *)cur_row;
    return side_box_shift(0);
}

// Whether a record of the list kind belongs in the list.
static int listed(const obj_rec *o) {
    if (!shift_page) return 1;
    const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, ((const service_rec *)o)->parent);
    return svc && is_shift_svc(svc);
}

static obj_rec *list_head() {
    if (clinic_layer) return clinic_list;
    return shift_page ? line_list : service_list;
}

int pool_refresh() {
    win_rec *w = pool_hwnd;
    if (!w) return 0;
    win_rec *l = get_item(w, POOL_LIST);
    service_rec *owner = pool_owner();
    const char *caption = shift_page                          ? "Shifts to tally as a group:"
                          : person_view && request_entry_view ? "Highlight group"
                          : clinic_layer                      ? "Clinic highlight pool"
                                                              : "Daytime staff pool";
    set_window_text(w, caption);
    enable_dlg_item(w, POOL_LIST, owner != nullptr);
    if (pool_clicking) {
        invalidate_rect(l, nullptr, 0);
        return 1;
    }
    list_reset(l);
    if (!owner) return 1;
    for (obj_rec *o = list_head(); o; o = o->next)
        if (listed(o)) list_set_data(l, list_add(l, o->name), o->id);
    return 1;
}

// The record of a list entry, or null.
static service_rec *entry_record(win_rec *l, int i) {
    if (i < 0) return nullptr;
    int id = (int)list_get_data(l, i);
    for (obj_rec *o = list_head(); o; o = o->next)
        if (o->id == id) return (service_rec *)o;
    return nullptr;
}

// Whether the pooled records are highlighted, so that a change of the
// pool changes the highlight. In the person view with request entry the
// pool is the highlight group: a click there switches the group highlight
// and the Hilite option on.
static int pool_highlighted() {
    int request_view = person_view && request_entry_view;
    if (request_view) settings.hl_pooled = settings.hl_match = 1;
    return (request_view || settings.hl_match) && (settings.hl_pooled || shift_page) &&
           (block_page || clinic_layer || (shift_page && !calendar_view));
}

static void toggle_entry(win_rec *w, int i) {
    service_rec *owner = pool_owner(), *rec = entry_record(get_item(w, POOL_LIST), i);
    if (!owner || !rec) return;
    int highlighted = pool_highlighted();
    if (highlighted) refresh_highlight(0);
    toggle_pool_member(owner, rec, shift_page);
    if (highlighted) refresh_highlight(1);
    list_change_count++;
    mark_modified(); // pools are saved with the schedule
    pool_clicking = 1;
    refresh_all_views();
    pool_clicking = 0;
    if (main_hwnd) set_focus(main_hwnd);
}

static intptr_t pool_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        pool_hwnd = w;
        dialog_layout_init(w, get_item(w, POOL_LIST), POOL_ANCHOR, pool_min, settings.pool_pos,
                           settings.pool_size, 0.65, 0.65);
        pool_refresh();
        return 1;
    case MSG_SIZE:
        dialog_layout_control(w, get_item(w, POOL_LIST), POOL_ANCHOR, pool_min, settings.pool_pos,
                              settings.pool_size);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.pool_pos);
        return 1;
    case MSG_CLOSE:
        close_pool();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id != POOL_LIST) return 0;
        service_rec *owner = pool_owner(), *rec = entry_record(di->control, (int)di->item_id);
        if (!rec) return 1;
        int member = owner && (rec == owner || in_pool(owner, rec));
        draw_list_item(di, rec->name, member, member ? 1 : 15, 0, LI_CHECK, rec);
        return 1;
    }
    case MSG_COMMAND:
        if ((wparam & 0xffff) == POOL_LIST && (wparam >> 16) == LIST_SELCHANGE) {
            toggle_entry(w, list_get_sel(get_item(w, POOL_LIST)));
            return 1;
        }
        return 0;
    }
    return 0;
}

void show_pool() {
    open_box_once(&pool_hwnd, "POOL", "Staff Pooling box", pool_proc, &settings.pool_open);
}

void close_pool() {
    close_box(&pool_hwnd, &settings.pool_open);
}
