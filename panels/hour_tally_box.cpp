// The "Custom Hour Tally" box.
//
// The window is counted Monday to Friday; weekends count whole shifts when
// their option is on, holidays as normal days, whole or not at all. Both
// ends 0 means the window is not set: the box then shows 8:00 to 17:00.
// The controls take effect only where the tally can count custom hours:
// call and shift schedules (shift pages of block schedules) in the
// all-staff view.
#include "panels/hour_tally_box.h"
#include "model/times.h"
#include "shell/box_common.h"

#include "model/calendar.h"
#include "model/custom_times.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "panels/box_refresh.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/draw.h"
#include "views/redraw.h"

// Edits the shared custom-hour settings in place through a modeless box and has the tallies
// recomputed from them. Each arrow step on a scroll bar changes one time and repaints only the
// box; the recount waits until the scrolling ends, while the weekend, holiday and clear controls
// recount at once. Refreshing the box writes the settings back to its controls and also fills in
// the default window when both ends are 0. The window handle doubles as the sign that the box is
// open.
win_rec *hour_tally_hwnd;

// Times count quarter hours from midnight, 96 to a day: 32 / 4 is 8:00 and 68 / 4 is 17:00.
enum { DAY_QUARTERS = 96, WINDOW_FROM = 32, WINDOW_TO = 68, COLOR_ACTIVE = 12, COLOR_IDLE = 7 };

namespace {

// The position in this list is the value stored in hour_tally_holidays, so the order must not
// change.
const char *const holiday_names[] = {"Treat holidays as normal days", "Include all holiday hours",
                                     "Exclude all holiday hours", nullptr};

void recount() {
    if (cpg) compute_tallies(cpg->col_unit);
    full_redraw();
}

// The result only enables or disables the controls; the settings keep their values either way.
int box_active() {
    return class_view && (!acad_sched || last_call_page_type == PAGE_SHIFT);
}

// Thumb drags and page jumps are ignored; only arrow steps count. The result is held to 0-95, so
// 23:45 is the latest time.
void step_time(int32_t *t, unsigned code) {
    int step = code == SCROLL_LINEUP ? 1 : code == SCROLL_LINEDOWN ? -1 : 0;
    if (!step) return;
    int v = *t + step;
    if (v < 0) v = 0;
    if (v > DAY_QUARTERS - 1) v = DAY_QUARTERS - 1;
    *t = v;
    hour_tally_box_refresh();
}

// The cross is lit while either end is nonzero. Its arms reach a quarter of the inner height from
// the centre: an inner height of 20 gives 5 pixels each way.
void draw_clear_button(const draw_item_rec *di) {
    if (!di || !di->canvas) return;
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    int code = hour_tally_start || hour_tally_end ? COLOR_ACTIVE : COLOR_IDLE;
    fill_rect(r.left, r.top, r.right, r.bottom, 0);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, h = (r.bottom - r.top) / 4;
    draw_line(cx - h, cy - h, cx + h, cy + h, code);
    draw_line(cx - h, cy + h, cx + h, cy - h, code);
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
}

intptr_t hour_tally_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Set here because create_dialog has not returned yet, and the refresh below does nothing
        // while the handle is null.
        hour_tally_hwnd = dlg;
        place_dialog(dlg, settings.ctly_pos);
        fill_combo(dlg, CTLY_HOLIDAYS, holiday_names, nullptr);
        hour_tally_box_refresh();
        return 1;
    case MSG_MOVE:
        save_box_pos(dlg, settings.ctly_pos);
        return 0;
    case MSG_CLOSE:
        if (key_state(VKEY_CONTROL) & 0x8000) {
            hour_tally_start = hour_tally_end = 0;
            recount();
        }
        close_hour_tally_box();
        return 1;
    case MSG_DRAWITEM: {
        const draw_item_rec *di = (const draw_item_rec *)lparam;
        if (di && di->ctl_id == CTLY_CLEAR) draw_clear_button(di);
        return 1;
    }
    case MSG_VSCROLL: {
        win_rec *bar = (win_rec *)lparam;
        int item = bar ? get_control_id(bar) : 0;
        unsigned code = (unsigned)(wparam & 0xFFFF);
        // One recount serves a whole run of steps made with the arrow held down.
        if (code == SCROLL_ENDSCROLL) {
            recount();
            return 1;
        }
        step_time(item == CTLY_END_BAR ? &hour_tally_end : &hour_tally_start, code);
        return 1;
    }
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        if (item == CTLY_WEEKENDS && code == BUTTON_CLICKED) {
            hour_tally_weekends = is_dlg_button_checked(dlg, CTLY_WEEKENDS) ? 1 : 0;
            recount();
        } else if (item == CTLY_HOLIDAYS && code == COMBO_SELCHANGE) {
            win_rec *c = get_item(dlg, CTLY_HOLIDAYS);
            int sel = c ? list_get_sel(c) : -1;
            // With nothing selected (-1) the former treatment stays.
            if (sel >= 0 && sel <= 2) hour_tally_holidays = (uint8_t)sel;
            recount();
        } else if (item == CTLY_CLEAR && code == BUTTON_CLICKED) {
            hour_tally_start = hour_tally_end = 0; // the box shows the default window again
            hour_tally_box_refresh();
            recount();
        } else {
            return 0;
        }
        return 1;
    }
    }
    return 0;
}

} // namespace

void open_hour_tally_box() {
    if (hour_tally_hwnd) {
        set_focus(hour_tally_hwnd);
        return;
    }
    // When the dialog can't be made, the open flag in the settings is left as it was.
    if (!create_dialog("CTLY", main_hwnd, hour_tally_proc, 0)) return;
    settings.ctly_open = 1;
}

void close_hour_tally_box() {
    win_rec *w = hour_tally_hwnd;
    // Cleared before the window ends, so a refresh during the teardown finds no box.
    hour_tally_hwnd = nullptr;
    settings.ctly_open = 0;
    if (w) end_dialog(w, 0);
}

int hour_tally_box_refresh() {
    win_rec *dlg = hour_tally_hwnd;
    if (!dlg) return 0;
    // The defaults go into the settings themselves, not just onto the screen, so a recount after
    // this uses them.
    if (!hour_tally_start && !hour_tally_end) {
        hour_tally_start = WINDOW_FROM;
        hour_tally_end = WINDOW_TO;
    }
    char text[24];
    format_time_of_day(hour_tally_start, text, 0, 1, 0);
    set_text_if_changed(get_item(dlg, CTLY_START), text);
    format_time_of_day(hour_tally_end, text, 0, 1, 0);
    set_text_if_changed(get_item(dlg, CTLY_END), text);
    check_dlg_button(dlg, CTLY_WEEKENDS, hour_tally_weekends ? 1 : 0);
    win_rec *c = get_item(dlg, CTLY_HOLIDAYS);
    if (c && list_get_sel(c) != hour_tally_holidays) list_set_sel(c, hour_tally_holidays);
    enable_children(dlg, box_active());
    // The cross takes its colour from the two times, so it is repainted with them.
    invalidate_item(dlg, CTLY_CLEAR);
    return 0;
}
