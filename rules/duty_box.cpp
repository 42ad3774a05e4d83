// The duty-hour box. See duty_box.h.
//
// The settings record no undo step. Hours are kept in tenths; the hour
// fields list whole hours, and a value with tenths is shown as text.
#include "rules/duty_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/shift_times.h"
#include "model/text.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/dialog.h"
#include "rules/duty_hours.h"
#include "rules/side_box.h"
#include "schedfile/header.h"
#include "model/shell_hooks.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

// Runs a modeless settings box that takes one of three templates, chosen by the kind of page on
// show. Opening remembers the template name, and each refresh compares it with the one the page
// now wants: a difference closes the box and opens it again, a match refills the fields. Edits run
// the other way: the dialog procedure reads the fields, writes them to a service or line record or
// to the document defaults, recomputes the line duty hours and, except for the in-house tick,
// refills the box from what was stored. Records are looked up afresh when needed, so no record
// pointer is kept between messages.
win_rec *duty_box_hwnd;
int duty_report_rule = 1;
int duty_report_min[3] = {0, 0, 2};
int duty_box_key = DUTY_KEY_ALL;
const char *(*duty_title_hook)();

static const char *open_form; // the template the open box was made from
static unsigned char filling; // the box fills its fields: their notifications change nothing

// The statistics view is tested first, so it wins when a page flag is set as well. A null result
// makes the open call do nothing and the refresh close an open box.
const char *duty_box_form() {
    if (class_view) return "WHR_TLY";
    if (block_page) return "WHR_BLK";
    if (call_page) return "WHR_CALL";
    return nullptr;
}

// Fills an hours field with whole hours 0..max and shows the value.
static void fill_hours(win_rec *w, int id, int max, int tenths, int plural) {
    win_rec *c = get_item(w, id);
    list_reset(c);
    char t[32];
    for (int h = 0; h <= max; h++) {
        snprintf(t, sizeof t, "%d hour%s", h, h == 1 ? "" : "s");
        list_add(c, t);
    }
    // Row numbers equal hours, so 80 tenths with a maximum of 24 selects row 8. A value such as
    // 75, or one above the maximum, has no row and goes in as text, "7.5 hour" or "7.5 hours" as
    // plural asks.
    if (tenths % 10 == 0 && tenths / 10 <= max && tenths >= 0) {
        list_set_sel(c, tenths / 10);
    } else {
        snprintf(t, sizeof t, "%d.%d hour%s", tenths / 10, abs(tenths % 10), plural ? "s" : "");
        set_dlg_item_text(w, id, t);
    }
}

// Lists 0 to max, so that a row's number is its count and store_fields can take the selection as
// the value. A stored value outside the list shows as 0.
static void fill_counts(win_rec *w, int id, int max, int value) {
    win_rec *c = get_item(w, id);
    list_reset(c);
    char t[16];
    for (int i = 0; i <= max; i++) {
        snprintf(t, sizeof t, "%d", i);
        list_add(c, t);
    }
    list_set_sel(c, value >= 0 && value <= max ? value : 0);
}

// An hours field's value in tenths (a typed "7.5" counts).
static int read_hours(win_rec *w, int id) {
    char t[32];
    get_dlg_item_text(w, id, t, sizeof t);
    // strtod stops at the first character that is no part of a number, so "7.5 hours" reads as 7.5
    // and an empty field as 0.
    double h = strtod(t, nullptr);
    // The limits keep the result within 480 tenths, which fits the 16-bit values it is stored in.
    // The upper one lies above the 24 and 36 hours the lists offer, so a longer typed value is
    // still accepted.
    if (h < 0) h = 0;
    if (h > 48) h = 48;
    // Adding a half before the cast rounds to the nearest tenth: 7.25 hours gives 72.5, then 73.
    return (int)(h * 10 + 0.5);
}

// The record WHR_BLK edits: the rotation under the cursor, null for the
// document defaults.
static service_rec *blk_record() {
    service_rec *r = side_box_shift(1);
    // The lookup must give back the very same record, so a line that shares its id with a service
    // comes out as null. Storing and resetting then act on the document defaults.
    return r && find_obj(OBJ_SERVICE, r->id) == r ? r : nullptr;
}

// WHR_CALL: the line (or service) named in the caption, and the service
// whose first group holds the values.
static service_rec *call_record(service_rec **svc) {
    // The result and svc differ for a line with a parent: the times and the in-house flag belong
    // to the result, the duty values to svc. svc is null when there is no record or the parent is
    // not found.
    service_rec *r = side_box_shift(0);
    *svc = r && r->parent && find_obj(OBJ_LINE, r->id) == r ? (service_rec *)find_obj(OBJ_SERVICE, r->parent)
                                                            : r;
    return r;
}

// The time fields: the record's start (WHR_BEGIN) or end (WHR_HOME).
static void fill_time(win_rec *w, int id, const service_rec *r) {
    // An end past midnight may exceed 96 quarter hours, so the double remainder brings it into one
    // day: 100 shows as 4, one in the morning, and -4 as 92. Without a record the text stays
    // empty.
    char t[24] = "";
    if (r)
        format_time_of_day((((id == WHR_HOME ? r->shift_end : r->shift_start) % 96) + 96) % 96, t, 0, 0, 0);
    set_dlg_item_text(w, id, t);
    enable_dlg_item(w, id, acad_sched && r);
    enable_dlg_item(w, id == WHR_HOME ? WHR_HOME_SPIN : WHR_BEGIN_SPIN, acad_sched && r);
}

static void refresh_blk(win_rec *w) {
    // A staff type of another schedule, or one since removed, is no key.
    if (duty_box_key != DUTY_KEY_ALL && !find_obj(OBJ_SKILL, duty_box_key)) duty_box_key = DUTY_KEY_ALL;
    service_rec *svc = blk_record();
    // These are the values in effect, so a service without overrides shows the document's figures.
    int16_t v[DUTY_VALUES];
    if (svc)
        duty_hours_of(svc, duty_box_key, v);
    else
        memcpy(v, sch_hdr.duty_hours_block, sizeof v);
    char cap[NAME_SIZE + 40];
    snprintf(cap, sizeof cap, "In a typical week on %s ...", svc ? svc->name : "Any service");
    win_rec *types = get_item(w, WHR_TYPE);
    list_reset(types);
    // Each row carries its key as data, which the WHR_TYPE command reads back; row numbers say
    // nothing about object ids.
    list_set_data(types, list_add(types, "-- All staff types --"), DUTY_KEY_ALL);
    int sel = 0;
    for (obj_rec *o = skill_list; o; o = o->next) {
        int k = list_add(types, o->name);
        list_set_data(types, k, o->id);
        if (o->id == duty_box_key) sel = k;
    }
    list_set_sel(types, sel);
    fill_counts(w, WHR_DAYS, 5, v[0]);
    fill_hours(w, WHR_HOURS, 24, v[1], 0);
    fill_counts(w, WHR_WKEND, 2, v[2]);
    fill_hours(w, WHR_WKEND_H, 36, v[3], 0);
    fill_time(w, WHR_BEGIN, svc);
    // Reset is offered when it would change something: overrides on the service or, with no
    // service, defaults that differ from the built-in ones.
    int differ = memcmp(sch_hdr.duty_hours_block, duty_block_defaults, sizeof v) != 0;
    enable_dlg_item(w, WHR_RESET, acad_sched && (svc ? has_duty_overrides(svc) : differ));
    set_window_text(w, acad_sched ? cap : "Duty hours");
}

static void refresh_call(win_rec *w) {
    service_rec *svc = nullptr, *r = call_record(&svc);
    int16_t v[DUTY_VALUES];
    // Without a service this gives zeros, and the form then shows the day off and 0 hours.
    duty_hours_of(svc, DUTY_KEY_CALL, v);
    char cap[NAME_SIZE + 40];
    snprintf(cap, sizeof cap, "When on call for %s, you ...", r ? r->name : "--");
    // The sign decides: store_fields writes 1 for work and -2 for the day off.
    check_radio_button(w, WHR_DAY_OFF, WHR_WORK, v[0] > 0 ? WHR_WORK : WHR_DAY_OFF);
    fill_hours(w, WHR_HOURS, 36, v[1], 1);
    fill_hours(w, WHR_WKEND_H, 36, v[3], 1);
    check_dlg_button(w, WHR_IN_HOUSE, r && r->inhc ? CHECK_ON : CHECK_OFF);
    fill_time(w, WHR_BEGIN, r);
    fill_time(w, WHR_HOME, r);
    int on = acad_sched && r;
    for (int id : {WHR_DAY_OFF, WHR_WORK, WHR_HOURS, WHR_WKEND_H, WHR_IN_HOUSE}) enable_dlg_item(w, id, on);
    set_window_text(w, on ? cap : "Duty hours");
}

static void refresh_tly(win_rec *w) {
    check_radio_button(w, WHR_RULE_FIRST, WHR_RULE_FIRST + 4, WHR_RULE_FIRST + duty_report_rule);
    int r = duty_report_rule;
    char t[40];
    // Too few days off break rule 1, so its threshold reads "under"; hours and call nights break
    // theirs by being too many.
    snprintf(t, sizeof t, "Display only weeks %s", r == 1 ? "under" : "over");
    set_dlg_item_text(w, WHR_MIN_LABEL, t);
    win_rec *c = get_item(w, WHR_MIN);
    list_reset(c);
    // Rules 3 and 4 have no threshold and leave the list empty. The test also keeps the index
    // inside the three entries of duty_report_min.
    if (r <= 2) {
        // Rule 0 goes from 0 to 100 in steps of 5, so row 13 stands for 65 hours. That is why the
        // value is attached to its row. A stored threshold between the steps selects no row.
        int step = r == 0 ? 5 : 1, last = r == 0 ? 100 : 28;
        const char *fmt = r == 0 ? "%d hours" : r == 1 ? "%d days off" : "%d days on call";
        for (int v = 0; v <= last; v += step) {
            snprintf(t, sizeof t, fmt, v);
            list_set_data(c, list_add(c, t), v);
            if (v == duty_report_min[r]) list_set_sel(c, list_count(c) - 1);
        }
    }
    enable_dlg_item(w, WHR_MIN, r <= 2);
    enable_dlg_item(w, WHR_MIN_LABEL, r <= 2);
}

int refresh_duty_hour_box() {
    if (!duty_box_hwnd) return 0;
    const char *form = duty_box_form();
    if (!form || strcmp(form, open_form) != 0) {
        // The new box fills itself when its MSG_INITDIALOG calls this function again, so nothing
        // is filled here.
        close_duty_hour_box();
        if (form) open_duty_hour_box();
        return duty_box_hwnd != nullptr;
    }
    // Setting lists and texts can send commands back to the box; without the flag store_fields
    // could read a half-filled form and write it to the record.
    filling = 1;
    if (strcmp(form, "WHR_BLK") == 0) refresh_blk(duty_box_hwnd);
    if (strcmp(form, "WHR_CALL") == 0) refresh_call(duty_box_hwnd);
    if (strcmp(form, "WHR_TLY") == 0) refresh_tly(duty_box_hwnd);
    filling = 0;
    return 1;
}

// Stores the fields of WHR_BLK or WHR_CALL.
static void store_fields(win_rec *w) {
    int16_t v[DUTY_VALUES];
    if (strcmp(open_form, "WHR_BLK") == 0) {
        v[0] = (int16_t)list_get_sel(get_item(w, WHR_DAYS));
        v[1] = (int16_t)read_hours(w, WHR_HOURS);
        v[2] = (int16_t)list_get_sel(get_item(w, WHR_WKEND));
        v[3] = (int16_t)read_hours(w, WHR_WKEND_H);
        if (v[0] < 0) v[0] = 0;
        if (v[2] < 0) v[2] = 0;
        // A null record stores the document defaults. A result of 0 (no change) or -1 (no free
        // group) leaves the document unmarked, and the refresh below shows the stored values
        // again.
        if (store_duty_hours(blk_record(), duty_box_key, v) > 0) mark_modified();
    } else {
        service_rec *svc = nullptr;
        call_record(&svc);
        if (!svc) return;
        v[0] = (int16_t)(is_dlg_button_checked(w, WHR_WORK) ? 1 : -2);
        v[1] = (int16_t)read_hours(w, WHR_HOURS);
        v[2] = 0;
        v[3] = (int16_t)read_hours(w, WHR_WKEND_H);
        // duty_hours_of reads a call service's first group whatever its key, so the edit must go
        // to that key; a second group would not be read for calls.
        int key = svc->whrs[0] ? (int)svc->whrs[0] : (int)DUTY_KEY_ALL; // calls use the first group
        if (store_duty_hours(svc, key, v) > 0) mark_modified();
    }
    compute_duty_hours();
    refresh_duty_hour_box();
}

// The record whose times the fields edit: WHR_BLK the service, WHR_CALL
// the line named in the caption.
static service_rec *time_record() {
    service_rec *svc;
    return open_form && strcmp(open_form, "WHR_CALL") == 0 ? call_record(&svc) : blk_record();
}

// A new start or end time, in quarter hours of the day; a counted change.
static void store_time(int id, int t) {
    service_rec *r = time_record();
    if (!r) return;
    // Wraps in both directions: a spinner step down from 0 gives -1, stored as 95 (23:45), and a
    // step up from 95 gives 0.
    t = ((t % 96) + 96) % 96;
    int32_t &field = id == WHR_HOME ? r->shift_end : r->shift_start;
    // Leaving a time field without editing it also comes here, and must not mark the document.
    if (field == t) return;
    field = t;
    fix_shift_times(r);
    mark_modified();
    compute_duty_hours();
}

// A time typed into its field, read when the field loses the focus; a text
// that reads as no time shows the stored time again.
static void take_typed_time(win_rec *w, int id) {
    service_rec *r = time_record();
    if (!r) return;
    char text[40];
    get_dlg_item_text(w, id, text, sizeof text);
    str_trim(text);
    int t = id == WHR_HOME ? r->shift_end : r->shift_start;
    if (text[0] && parse_time_of_day(text, &t) && t >= 0) store_time(id, t);
    // Runs for accepted text as well, which puts the typed time into the usual format.
    refresh_duty_hour_box();
}

static intptr_t duty_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Must be set before the refresh, which does nothing while this pointer is null.
        duty_box_hwnd = w;
        place_dialog(w, settings.whr_pos);
        set_item_tip(w, WHR_HELP, "Duty-hour help", nullptr);
        refresh_duty_hour_box();
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.whr_pos);
        return 1;
    case MSG_CLOSE:
        close_duty_hour_box();
        return 1;
    case MSG_VSCROLL: { // the time spinners: a quarter hour a step
        // The low word is the scroll code and lparam the spinner's window. Line up makes the time
        // later, line down earlier.
        int code = (int)(wparam & 0xffff);
        int bar = lparam ? get_control_id((win_rec *)lparam) : 0;
        service_rec *r = time_record();
        if (!acad_sched || !r || (code != SCROLL_LINEUP && code != SCROLL_LINEDOWN)) return 1;
        if (bar != WHR_BEGIN_SPIN && bar != WHR_HOME_SPIN) return 1;
        int home = bar == WHR_HOME_SPIN;
        store_time(home ? WHR_HOME : WHR_BEGIN,
                   (home ? r->shift_end : r->shift_start) + (code == SCROLL_LINEUP ? 1 : -1));
        refresh_duty_hour_box();
        return 1;
    }
    case MSG_COMMAND: {
        // With acad_sched off this drops all commands, the help button and the rule buttons
        // included.
        if (filling || !acad_sched) return 1;
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        switch (id) {
        case WHR_TYPE:
            if (code == COMBO_SELCHANGE) {
                win_rec *c = get_item(w, WHR_TYPE);
                // Switching the type stores nothing; the refresh reads the values of the new key.
                duty_box_key = (int)list_get_data(c, list_get_sel(c));
                refresh_duty_hour_box();
            }
            return 1;
        case WHR_DAYS:
        case WHR_WKEND:
        case WHR_HOURS:
        case WHR_WKEND_H:
            if (code == COMBO_SELCHANGE || code == COMBO_KILLFOCUS) store_fields(w);
            return 1;
        case WHR_WORK:
        case WHR_DAY_OFF:
            store_fields(w);
            return 1;
        case WHR_BEGIN:
        case WHR_HOME:
            if (code == EDIT_KILLFOCUS) take_typed_time(w, id);
            return 1;
        case WHR_IN_HOUSE: {
            service_rec *svc, *r = call_record(&svc);
            if (r) {
                // Kept on the record the caption names, not on its service, so lines of one
                // service can differ. duty_counts depends on it, hence the recompute.
                r->inhc = is_dlg_button_checked(w, WHR_IN_HOUSE) ? 1 : 0;
                mark_modified();
                compute_duty_hours();
            }
            return 1;
        }
        case WHR_RESET:
            // Clears the groups of all staff types, not just the type shown.
            reset_duty_hours(blk_record());
            mark_modified();
            compute_duty_hours();
            refresh_duty_hour_box();
            return 1;
        case WHR_MIN:
            if (code == COMBO_SELCHANGE && duty_report_rule <= 2) {
                win_rec *c = get_item(w, WHR_MIN);
                duty_report_min[duty_report_rule] = (int)list_get_data(c, list_get_sel(c));
                full_redraw();
            }
            return 1;
        case WHR_HELP:
            tutorial_start_checked(0, "dutyhrs");
            return 1;
        }
        // The rule buttons have consecutive ids, so the distance from the first is the rule
        // number: 1374 gives 2, call nights. The refresh then rebuilds the threshold list for that
        // rule.
        if (id >= WHR_RULE_FIRST && id <= WHR_RULE_FIRST + 4) {
            duty_report_rule = id - WHR_RULE_FIRST;
            refresh_duty_hour_box();
            if (duty_title_hook) duty_title_hook();
            full_redraw();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void open_duty_hour_box() {
    const char *form = duty_box_form();
    if (!form) return;
    // Set before the box is created, because its MSG_INITDIALOG runs the refresh, which compares
    // against this name.
    open_form = form;
    open_box_once(&duty_box_hwnd, form, nullptr, duty_proc, &settings.whr_open);
}

void close_duty_hour_box() {
    close_box(&duty_box_hwnd, &settings.whr_open);
}
