// The "Autoscheduler" box. See autosched_box.h.
//
// The box edits settings only (the days to fill, the day kinds, the four
// sliders and the fill options); Apply and Clear hand over to fill_row.
// The day kinds and the days are shared with the template box, which is
// refreshed whenever they change here.
#include "panels/autosched_box.h"

#include <cstdio>
#include <initializer_list>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/rule_engine.h"
#include "model/rule_types.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/prefs.h"
#include "panels/template_box.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/rule_writer.h"
#include "shell/box_common.h"
#include "shell/commands.h"
#include "model/shell_hooks.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/fill.h"
#include "views/owner_button.h"

// Shows the fill settings and the target line's options in a dialog and writes the user's changes
// back. Control events reach autosched_dialog_proc, which stores the new value and, where other
// controls depend on it, calls a refresh function that sets them again from the stored values. The
// refresh functions work through autosched_hwnd and return at once while it is null, so they may
// be called whether or not the box is open. The helpers for dates and day kinds take the window as
// a parameter because the template box uses them too.
win_rec *autosched_hwnd;

static const int SLIDERS = 4, SLIDER_MIDDLE = 50, MAX_ORDER_DAYS = 31;
// The Preferences page of the fill options ("P_CBR").
static const int PREFS_PAGE_AUTOSCHED = 14;

// Whether the current page is one the fill works on.
static int fill_page() {
    return cpg && (call_page || shift_page) && !person_view;
}

void show_fill_day_count(win_rec *dlg, int control) {
    if (!dlg) return;
    // Both ends count, so days 10 to 16 make 7. The count is taken wide because the stored ends
    // may be any 32-bit numbers, and plural_s is given just 1 or 2 so that nothing is cut down to
    // int.
    long long n = (long long)settings.fill_range[1] - settings.fill_range[0] + 1;
    char text[40];
    snprintf(text, sizeof text, "(%lld day%s)", n, plural_s(n == 1 ? 1 : 2));
    set_text_if_changed(get_item(dlg, control), text);
}

// The index in moved names the end that was changed, and the other end gives way. With the range
// {20, 10} and days 7, moved 0 keeps 20 and sets the last day to 26, while moved 1 keeps 10 and
// sets the first day to 4.
void order_date_pair(int32_t *range, int moved, win_rec *dlg, int days) {
    if (range[1] >= range[0]) return;
    if (days > MAX_ORDER_DAYS) days = MAX_ORDER_DAYS;
    if (days < 1) days = 1;
    // Damaged settings may hold any numbers: the sum is taken wide.
    long long v = moved == 0 ? (long long)range[0] + days - 1 : (long long)range[1] - days + 1;
    // A result that does not fit 32 bits leaves the pair as it was, still out of order.
    if (v > INT32_MAX || v < INT32_MIN) return;
    range[moved == 0] = (int32_t)v;
    if (dlg) invalidate_item(dlg, moved == 0 ? FB_LAST_DAY : FB_FIRST_DAY);
}

void refresh_team_choice() {
    win_rec *w = autosched_hwnd;
    if (!w) return;
    check_radio_button(w, FB_STANDARD_TEAM, FB_ANYONE, settings.fill_anyone ? FB_ANYONE : FB_STANDARD_TEAM);
    // Away from a fill page no line is asked for, so the three controls are disabled; the radios
    // still show the stored choice.
    service_rec *l = fill_page() ? fill_target_row() : nullptr;
    int cover = l && has_cancover_rule(l, 0);
    for (int id : {FB_STANDARD_TEAM, FB_ANYONE, FB_ASSIGN_LABEL}) enable_if_changed(get_item(w, id), cover);
}

static int sliders_moved() {
    // Counting starts at 1 because fill_weights[0] has no slider.
    for (int k = 1; k <= SLIDERS; k++)
        if (settings.fill_weights[k] != SLIDER_MIDDLE) return 1;
    return 0;
}

int refresh_autoscheduler(int mode) {
    (void)mode;
    win_rec *w = autosched_hwnd;
    if (!w) return 0;
    int on = fill_page();
    // This sets all the controls at once, so it must come before the single ones are set below;
    // run later, it would enable controls that the current line does not allow.
    enable_children(w, on);
    // The old ends are kept because default_fill_range may change them, and the date buttons need
    // repainting only then.
    int was0 = settings.fill_range[0], was1 = settings.fill_range[1];
    default_fill_range();
    show_fill_day_count(w, FB_DAY_COUNT);
    if (was0 != settings.fill_range[0] || was1 != settings.fill_range[1]) {
        invalidate_item(w, FB_FIRST_DAY);
        invalidate_item(w, FB_LAST_DAY);
    }
    for (int k = 1; k <= SLIDERS; k++) {
        win_rec *s = get_item(w, FB_SLIDER_BASE + k);
        // The lowest position is 1, so a slider gives no 0; opening the box takes a weight of 0 as
        // unset.
        trackbar_set_range(s, 1, 100);
        trackbar_set_pos(s, settings.fill_weights[k]);
    }
    // Balancing on the original needs at least one line with saved days, and the search stops at
    // the first one found.
    int some_copy = 0;
    for (obj_rec *o = line_list; o && !some_copy; o = o->next)
        if (((service_rec *)o)->saved_days) some_copy = 1;
    enable_if_changed(get_item(w, FB_BALANCE_ORIGINAL), on && some_copy);
    check_dlg_button(w, FB_BALANCE_ORIGINAL, settings.balance_original ? CHECK_ON : CHECK_OFF);
    service_rec *l = on ? fill_target_row() : nullptr;
    enable_if_changed(get_item(w, FB_BEGINNING_TO_END), l != nullptr);
    check_dlg_button(w, FB_BEGINNING_TO_END, l && l->btoe ? CHECK_ON : CHECK_OFF);
    check_dlg_button(w, FB_SIBLINGS, settings.fill_siblings ? CHECK_ON : CHECK_OFF);
    enable_if_changed(get_item(w, FB_ORDER_RULE), l && settings.fill_siblings);
    refresh_team_choice();
    enable_if_changed(get_item(w, FB_RESET_SLIDERS), on && sliders_moved());
    for (int k = 0; k < 3; k++)
        check_dlg_button(w, FB_HOLIDAYS + k, settings.fill_day_kinds[k] ? CHECK_ON : CHECK_OFF);
    return 0;
}

// The date text of a fill day (today when unset).
static void fill_date_text(int jd, char *out) {
    // Only the text falls back to today; the stored day stays unset.
    if (jd <= 0) jd = today_day_number();
    date_mdy(jd, out, '/');
}

void pick_fill_day(win_rec *w, int id) {
    // The value is 0 for the first day and 1 for the last, and serves both as the index into
    // fill_range and as the moved end. The span of 1 day pulls the other end onto the picked day:
    // with 10 to 16, picking 20 as the first day gives 20 to 20.
    int which = id == FB_LAST_DAY;
    int day = settings.fill_range[which];
    // Only with acad_sched set do the schedule's ends go in as limits; otherwise both are passed
    // as 0.
    int lo = acad_sched ? sched_first_jd : 0, hi = acad_sched ? sched_last_jd : 0;
    if (pick_date(w, id, &day, lo, hi, which)) settings.fill_range[which] = day;
    order_date_pair(settings.fill_range, which, w, 1);
    if (w == autosched_hwnd) show_fill_day_count(w, FB_DAY_COUNT);
    invalidate_item(w, FB_FIRST_DAY);
    invalidate_item(w, FB_LAST_DAY);
    refresh_autoscheduler(0);
    refresh_template_box(0);
}

// The box in w is the one just clicked, so its check marks are stored first and the other box is
// then refreshed from them. A state other than CHECK_ON is stored as 0.
void read_fill_day_kinds(win_rec *w) {
    for (int k = 0; k < 3; k++)
        settings.fill_day_kinds[k] = (uint8_t)(is_dlg_button_checked(w, FB_HOLIDAYS + k) == CHECK_ON);
    if (w != autosched_hwnd) refresh_autoscheduler(0);
    if (w == autosched_hwnd) refresh_template_box(0);
}

// After Apply: how many slots nobody could take.
static void tell_left_empty() {
    if (fill_left_empty <= 0) return;
    char text[120];
    snprintf(text, sizeof text, "%d slot%s stayed empty: nobody could take %s.", fill_left_empty,
             plural_s(fill_left_empty), fill_left_empty == 1 ? "it" : "them");
    msg_ok(text);
}

static intptr_t autosched_dialog_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG: {
        // The handle is set here because refresh_autoscheduler below does nothing while it is
        // null.
        autosched_hwnd = w;
        place_dialog(w, settings.call_brain_pos);
        for (int k = 0; k < 5; k++)
            if (!settings.fill_weights[k]) settings.fill_weights[k] = SLIDER_MIDDLE;
        int a = settings.fill_range[0], b = settings.fill_range[1];
        // A range that is out of order, or that touches or passes either end of the schedule, is
        // replaced by the current page. A page starting on day 100 with 28 days gives 100 to 127.
        if (cpg && (b < a || a <= sched_first_jd || b >= sched_last_jd)) {
            settings.fill_range[0] = cpg->jd;
            settings.fill_range[1] = cpg->jd + cpg->ndays - 1;
        }
        refresh_autoscheduler(0);
        set_item_tip(w, FB_SLIDER_LABEL_1, "Space out assignments as much as possible", nullptr);
        set_item_tip(w, FB_SLIDER_LABEL_2,
                     "Balance tasks by day-of-week so people\rget similar #s of Mon's, Tues's, etc.",
                     nullptr);
        set_item_tip(w, FB_SLIDER_LABEL_3, "Avoid giving people several\rMon's, Tues's, ... in a row",
                     nullptr);
        set_item_tip(w, FB_SLIDER_LABEL_4, "For moonlighters, try to meet\rrequested # of shifts or hours.",
                     nullptr);
        return 1;
    }
    case MSG_MOVE:
        save_box_pos(w, settings.call_brain_pos);
        return 1;
    case MSG_CLOSE:
        close_autoscheduler();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lparam;
        if (di->ctl_id != FB_FIRST_DAY && di->ctl_id != FB_LAST_DAY) return 0;
        char text[DATE_TEXT_SIZE + 4];
        // The date text is made anew at each paint, which is why a changed day only needs its
        // button invalidated.
        fill_date_text(settings.fill_range[di->ctl_id == FB_LAST_DAY], text);
        if (di->control) set_window_text(di->control, text);
        draw_owner_button(w, (int)di->ctl_id, di);
        return 1;
    }
    case MSG_HSCROLL: {
        win_rec *ctl = (win_rec *)lparam;
        int id = ctl ? get_control_id(ctl) : 0;
        // Slider 1272 gives 1272 - 1270 = 2 and so sets fill_weights[2]. A message without a
        // control has id 0 and is passed over.
        if (id > FB_SLIDER_BASE && id <= FB_SLIDER_BASE + SLIDERS) {
            settings.fill_weights[id - FB_SLIDER_BASE] = (uint8_t)trackbar_get_pos(ctl);
            enable_if_changed(get_item(w, FB_RESET_SLIDERS), sliders_moved());
        }
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff);
        switch (id) {
        case FB_APPLY:
        case FB_CLEAR:
            // The argument is 1 for Clear and 0 for Apply. The count of empty slots is read only
            // after the fill has run, and the focus then goes back to the main window so that keys
            // reach it again.
            fill_row(id == FB_CLEAR);
            if (id == FB_APPLY) tell_left_empty();
            if (main_hwnd) set_focus(main_hwnd);
            return 1;
        case FB_RESET_SLIDERS:
            for (int k = 0; k < 5; k++) settings.fill_weights[k] = SLIDER_MIDDLE;
            refresh_autoscheduler(0);
            return 1;
        case FB_OPTIONS:
            run_preferences(0, main_hwnd, PREFS_PAGE_AUTOSCHED);
            refresh_autoscheduler(0);
            return 1;
        case FB_ORDER_RULE: {
            service_rec *l = fill_target_row();
            if (l) open_rule_writer_type(autosched_order_rule(l->id), RT_AUTOSCHED_ORDER);
            return 1;
        }
        case FB_HOLIDAYS:
        case FB_WEEKENDS:
        case FB_WEEKDAYS:
            read_fill_day_kinds(w);
            return 1;
        case FB_FIRST_DAY:
        case FB_LAST_DAY:
            pick_fill_day(w, id);
            return 1;
        case FB_BALANCE_ORIGINAL:
            settings.balance_original = !settings.balance_original;
            return 1;
        case FB_BEGINNING_TO_END: {
            service_rec *l = fill_target_row();
            // This flag belongs to the line and not to the settings, so the check mark follows the
            // target line. The refresh reads it back, and unchecks the box when there is no line.
            if (l) l->btoe = !l->btoe;
            refresh_autoscheduler(0);
            return 1;
        }
        case FB_SIBLINGS:
            settings.fill_siblings = !settings.fill_siblings;
            // The order rule button is enabled only while this option is on, so it has to be set
            // again.
            refresh_autoscheduler(0);
            return 1;
        case FB_STANDARD_TEAM:
        case FB_ANYONE:
            settings.fill_anyone = id == FB_ANYONE;
            refresh_team_choice();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

int open_autoscheduler() {
    return open_box_once(&autosched_hwnd, "CALL_BRAIN", nullptr, autosched_dialog_proc,
                         &settings.call_brain_open);
}

void close_autoscheduler() {
    // The tips are removed while autosched_hwnd still holds the box, before close_box is given the
    // handle's address.
    remove_item_tips(autosched_hwnd);
    close_box(&autosched_hwnd, &settings.call_brain_open);
}
