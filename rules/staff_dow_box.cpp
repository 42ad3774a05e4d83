// The weekday staffing box. See staff_dow_box.h.
//
// In a service whose lines are condensed into one slot (COND), lines that
// share the edited line's days are changed with it, so that the slot keeps
// one set of days. Weekday settings record no undo step, but count as a change.
#include "rules/staff_dow_box.h"

#include <cstdio>

#include "model/master_service.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/stats_staffing.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/dialog.h"
#include "rules/avail.h"
#include "rules/side_box.h"
#include "shell/box_common.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "model/change_hooks.h"

win_rec *staff_dow_hwnd;
unsigned char dow_line_always;
unsigned char staffing_changed;

// The record the box edits, null for none.
static service_rec *dow_record() {
    if (class_view) return stats_staffing_rec(-1);
    return side_box_shift(0);
}

// Whether the record's days may be edited: a shift service stands for its
// lines and is edited through them.
static int dow_editable(const service_rec *r) {
    if (!r) return 0;
    if (r != stats_staffing && find_obj(OBJ_SERVICE, r->id) == r && is_shift_svc(r) && !master_service_of(r))
        return 0;
    return 1;
}

int refresh_staff_dow_box() {
    win_rec *w = staff_dow_hwnd;
    if (!w) return 0;
    service_rec *r = dow_record();
    char caption[NAME_SIZE + 24];
    if (class_view)
        snprintf(caption, sizeof caption, "Days to include in tally ...");
    else
        snprintf(caption, sizeof caption, "Staff %s on...", r ? r->name : "<>");
    set_window_text(w, caption);
    show_window(get_item(w, DOW_LINE_ALWAYS), class_view ? SHOW_HIDE : SHOW_NORMAL);
    int on = dow_editable(r);
    for (int b = 0; b < 7; b++) {
        enable_dlg_item(w, DOW_FIRST + b, on);
        check_dlg_button(w, DOW_FIRST + b, r && ((r->weekdays >> b) & 1) ? CHECK_ON : CHECK_OFF);
    }
    enable_dlg_item(w, DOW_HOLIDAYS, on);
    check_dlg_button(w, DOW_HOLIDAYS, r && r->sdoh ? CHECK_ON : CHECK_OFF);
    check_dlg_button(w, DOW_LINE_ALWAYS, dow_line_always ? CHECK_ON : CHECK_OFF);
    return 1;
}

// Stores the boxes' days in the record and in the condensed lines that
// had the same days.
static void store_days(service_rec *r) {
    staffing_changed = 1;
    reset_workable_caches(nullptr);
    int mask = 0;
    for (int b = 0; b < 7; b++)
        if (is_dlg_button_checked(staff_dow_hwnd, DOW_FIRST + b)) mask |= 1 << b;
    int holidays = is_dlg_button_checked(staff_dow_hwnd, DOW_HOLIDAYS) ? 1 : 0;
    service_rec *svc =
        r != stats_staffing && r->parent ? (service_rec *)find_obj(OBJ_SERVICE, r->parent) : nullptr;
    if (svc && svc->cond && find_obj(OBJ_LINE, r->id) == r)
        for (int i = 0; i < svc_line_slots(svc); i++) {
            service_rec *l = (service_rec *)find_obj(OBJ_LINE, svc->members[i]);
            if (l && l != r && l->weekdays == r->weekdays && l->sdoh == r->sdoh) {
                l->weekdays = (uint8_t)mask;
                l->sdoh = (uint8_t)holidays;
            }
        }
    r->weekdays = (uint8_t)mask;
    r->sdoh = (uint8_t)holidays;
    mark_modified(); // the days are the schedule's: closing it asks to save them
    if (class_view) {
        compute_tallies(cpg ? cpg->col_unit : 0);
        full_redraw();
    } else if (svc_rows) {
        if (calendar_view)
            full_redraw();
        else
            redraw_cells(0, cursor_row, 9999, cursor_row);
    }
    if (main_hwnd) set_focus(main_hwnd);
}

static intptr_t staff_dow_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        staff_dow_hwnd = w;
        place_dialog(w, settings.staff_dow_pos);
        refresh_staff_dow_box();
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.staff_dow_pos);
        return 1;
    case MSG_CLOSE:
        close_staff_dow_box();
        return 1;
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff);
        if (id == DOW_LINE_ALWAYS) {
            dow_line_always = !dow_line_always;
            if (svc_rows) full_redraw();
            return 1;
        }
        if ((id >= DOW_FIRST && id < DOW_FIRST + 7) || id == DOW_HOLIDAYS) {
            service_rec *r = dow_record();
            if (dow_editable(r)) store_days(r);
            refresh_staff_dow_box();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void open_staff_dow_box() {
    open_box_once(&staff_dow_hwnd, "STAFF_DOW", "Day-of-Week Staffing box", staff_dow_proc,
                  &settings.staff_dow_open);
}

void close_staff_dow_box() {
    close_box(&staff_dow_hwnd, &settings.staff_dow_open);
}
