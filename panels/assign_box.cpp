// The modal "Assign..." box: a person's request becomes days of a service.
// See requests_box.h.
//
// In its "From" mode the chosen service is written into the person's day
// values from the from day to the to day, as one undo step, and the
// request can go with it. The "All special requests on..." mode is offered
// by the template but assigns nothing, so Apply is disabled in it.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/range_sel.h"
#include "model/requests.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/dialog_fills.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/redraw.h"

enum {
    AS_SERVICES = 1073,
    AS_FROM_DAY = 1096,
    AS_TO_DAY = 1240,
    AS_FROM_SPIN = 1058,
    AS_TO_SPIN = 1061,
    AS_MODE_FROM = 1242,
    AS_MODE_ALL = 1243,
    AS_SELECTED = 1244,
    AS_THIS_PAGE = 1245,
    AS_ALL_PAGES = 1246,
    AS_REMOVE = 1083,
    AS_APPLY = 1,
    AS_CANCEL = 2,
    UNDO_SNAPSHOT = 26,
};

static struct {
    staff_rec *person;
    int slot;
    int from, to;
    int mode;
} as;
static int last_service;   // the service assigned last in this run
static int applied_before; // an assignment was applied in this run
static int auto_apply_on;  // the box was opened to apply at once when it can

static void show_days(win_rec *w) {
    set_item_date(w, AS_FROM_DAY, as.from, 1, nullptr);
    set_item_date(w, AS_TO_DAY, as.to, 1 | 2, " to ");
}

static void set_mode(win_rec *w, int mode) {
    as.mode = mode;
    check_radio_button(w, AS_MODE_FROM, AS_MODE_ALL, mode);
    int from = mode == AS_MODE_FROM;
    for (int id : {AS_FROM_SPIN, AS_TO_SPIN, AS_FROM_DAY, AS_TO_DAY}) enable_dlg_item(w, id, from);
    for (int id : {AS_SELECTED, AS_THIS_PAGE, AS_ALL_PAGES}) enable_dlg_item(w, id, !from);
    enable_dlg_item(w, AS_APPLY, from);
    char cap[NAME_SIZE + 60];
    if (from && as.person)
        snprintf(cap, sizeof cap, "Assign %s to %d days of...", as.person->name, as.to - as.from + 1);
    else
        snprintf(cap, sizeof cap, "Convert requests to...");
    set_window_text(w, cap);
}

// Writes the service over the days, removes the request when asked, and
// repaints. Returns 1 when it assigned.
static int apply_assignment(win_rec *w) {
    win_rec *combo = get_item(w, AS_SERVICES);
    int k = list_get_sel(combo);
    service_rec *svc = k >= 0 ? (service_rec *)find_obj(OBJ_SERVICE, (int)list_get_data(combo, k)) : nullptr;
    staff_rec *p = as.person;
    if (!svc || !p || as.mode != AS_MODE_FROM) return 0;
    undo_push(UNDO_SNAPSHOT, p, 0, 0);
    if (!p->days) p->base_days = p->days = new_day_array(p->id);
    if (!p->days) return 0;
    for (int jd = as.from; jd <= as.to; jd++) {
        int d = day_index(jd);
        if (d >= 1 && d <= DAY_LAST_INDEX) p->days->v[d] = (int16_t)svc->id;
    }
    compute_tallies(cpg ? cpg->col_unit : 0);
    if (is_dlg_button_checked(w, AS_REMOVE) && as.slot >= 0 && as.slot < MAX_REQUESTS &&
        p->req.begin[as.slot]) {
        assign_box_open = 1;
        staff_rec *was = person_view ? nullptr : (staff_rec *)cur_row;
        if (!person_view) cur_row = p;
        remove_requests(TABLE_REQUESTS, as.slot);
        if (!person_view) cur_row = was;
        assign_box_open = 0;
    }
    mark_modified();
    redraw_cells(cursor_col - 2, cursor_row, cursor_col + 2, cursor_row);
    last_service = svc->id;
    applied_before = 1;
    return 1;
}

static void spin(win_rec *w, int id, int code) {
    int d = code == SCROLL_LINEDOWN ? 1 : code == SCROLL_LINEUP ? -1 : 0;
    if (!d || !cpg) return;
    if (id == AS_FROM_SPIN) {
        int v = as.from + d;
        if (v >= sched_first_jd && v <= as.to) as.from = v;
    } else {
        int v = as.to + d;
        if (v >= as.from && v <= sched_last_jd) as.to = v;
    }
    show_days(w);
    set_mode(w, as.mode);
}

// Ends the Assign box: 1 when the assignment was applied.
static void close_assign_box(win_rec *w, int applied) {
    end_dialog(w, applied);
}

static intptr_t assign_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG: {
        (void)lparam;
        win_rec *combo = get_item(w, AS_SERVICES);
        int pick = -1, vac = -1;
        for (obj_rec *o = service_list; o; o = o->next) {
            int k = list_add(combo, o->name);
            list_set_data(combo, k, o->id);
            if (o->id == last_service) pick = k;
            if (vac < 0 && str_equal_nocase(o->name, "Vac")) vac = k;
        }
        list_set_sel(combo, pick >= 0 ? pick : vac >= 0 ? vac : 0);
        check_dlg_button(w, AS_REMOVE, settings.assign_remove_request ? CHECK_ON : CHECK_OFF);
        check_radio_button(w, AS_SELECTED, AS_ALL_PAGES, AS_THIS_PAGE);
        show_days(w);
        // A range selection asks for the selected cells' requests.
        int selection = range_selection(nullptr);
        if (selection) check_radio_button(w, AS_SELECTED, AS_ALL_PAGES, AS_SELECTED);
        set_mode(w, as.person && as.slot >= 0 && !selection ? AS_MODE_FROM : AS_MODE_ALL);
        // Opened to repeat the last assignment: it is applied at once.
        if (auto_apply_on && applied_before && as.mode == AS_MODE_FROM)
            post_message(w, MSG_COMMAND, AS_APPLY, 0);
        return 1;
    }
    case MSG_HSCROLL:
    case MSG_VSCROLL: {
        win_rec *bar = (win_rec *)lparam;
        spin(w, bar ? get_control_id(bar) : 0, (int)(wparam & 0xffff));
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff);
        if (id == AS_MODE_FROM || id == AS_MODE_ALL) {
            set_mode(w, id);
        } else if (id == AS_REMOVE) {
            settings.assign_remove_request = is_dlg_button_checked(w, AS_REMOVE) ? 1 : 0;
        } else if (id == AS_APPLY) {
            if (key_modifiers() & KEY_MOD_CTRL) {
                convert_requests_to_vac();
                return 1;
            }
            if (apply_assignment(w)) close_assign_box(w, 1);
        } else if (id == AS_CANCEL) {
            close_assign_box(w, 0);
        } else
            return 0;
        return 1;
    }
    case MSG_CLOSE:
        close_assign_box(w, 0);
        return 1;
    }
    return 0;
}

int show_assign_dialog(int person_and_slot, int auto_apply) {
    as = {};
    as.person = (staff_rec *)find_obj(OBJ_STAFF, person_and_slot & 0xffff);
    as.slot = (person_and_slot >> 16) & 0xffff;
    if (!as.person) as.person = current_row_person();
    if (!as.person || as.slot >= MAX_REQUESTS || !as.person->req.begin[as.slot]) {
        as.slot = -1;
        as.from = as.to = cursor_day();
    } else {
        as.from = as.person->req.begin[as.slot];
        as.to = as.from + (as.person->req.length[as.slot] > 0 ? as.person->req.length[as.slot] : 1) - 1;
    }
    auto_apply_on = auto_apply;
    return dialog_box("SUBA", main_hwnd, assign_proc, 0) == 1;
}
