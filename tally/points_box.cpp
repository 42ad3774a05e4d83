// The "Pts" box. See points_box.h.
//
// The twelve values the box edits are a line's weights (hundredths) or,
// for a person, the person's preferred weekdays in the same layout. An
// edit is read when it loses the focus; the adjustments belong to the
// cursor day and are stored with their day flags.
//
// The pay-code variant ("POINTS_QWM_ZADODA", for groups whose payroll or
// ShiftAdmin reads codes) adds the four outside-system codes of the cursor
// cell (the line's pay code, the site's account unit, the staff type's job
// class, the person's staff id) and can show a line's pay codes by weekday
// (two sets: pay codes and extra pay codes) in place of its weights.
#include "tally/points_box.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/undo.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "rules/conflicts.h"
#include "rules/side_box.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/box_refresh.h"
#include "tally/compute.h"
#include "tally/templates.h"
#include "tally/weights.h"

win_rec *points_hwnd;
points_box_hooks_rec points_box_hooks;

enum { PAY_CODE_SIZE = 30, EXTRA_SET = 8 };

static int is_person(const obj_rec *r) {
    return r && find_obj(OBJ_STAFF, r->id) == r;
}

obj_rec *points_record() {
    if (person_view) return is_person(cur_row) ? cur_row : nullptr;
    if (class_view && cursor_row > 0 && cur_row) return cur_row;
    return side_box_shift(1);
}

// The twelve values of the record.
static int32_t *record_values(obj_rec *r) {
    if (!r) return nullptr;
    if (is_person(r)) return ((staff_rec *)r)->points;
    return ((service_rec *)r)->weights;
}

// The day index of the cursor column, 0 when the cursor is on no day.
static int cursor_index() {
    if (!cpg || cursor_col < 1) return 0;
    int i = day_index(c2jd(cursor_col));
    return i >= 1 && i <= DAY_LAST_INDEX ? i : 0;
}

// ---- The pay-code variant ---------------------------------------------------

static int pay_variant(win_rec *w) {
    return w && get_item(w, PTB_SERVICE_CODE) != nullptr;
}

// The weekday fields show the line's pay codes (not for a person).
static int codes_by_day(win_rec *w, const obj_rec *r) {
    return pay_variant(w) && (settings.points_flags & PTF_CODES_BY_DAY) && r && !is_person(r);
}

// The pay-code text of a weekday field (0-6, 7 the holiday) in the set shown.
static char *pay_code_of(obj_rec *r, int field) {
    int set = settings.points_flags & PTF_EXTRA_CODES ? EXTRA_SET : 0;
    return ((service_rec *)r)->pcds[set + field];
}

// The records of the cursor cell whose codes the variant shows.
struct code_cell {
    obj_rec *line, *site, *type;
    staff_rec *person;
};

static code_cell cursor_codes(obj_rec *r) {
    code_cell c = {};
    c.line = r && !is_person(r) ? r : side_box_shift(1);
    c.person = person_view ? (staff_rec *)(is_person(r) ? r : nullptr) : cursor_person();
    if (c.line) c.site = find_obj(OBJ_SITE, line_site_id((service_rec *)c.line));
    if (c.person) c.type = find_obj(OBJ_SKILL, c.person->kind_field);
    return c;
}

static void show_code(win_rec *w, int id, const obj_rec *rec, const char *text) {
    set_text_if_changed(get_item(w, id), rec ? text : "");
    enable_dlg_item(w, id, rec != nullptr);
}

static void refresh_code_fields(win_rec *w, obj_rec *r) {
    code_cell c = cursor_codes(r);
    set_text_if_changed(get_item(w, PTB_CODE_LABEL), settings.shiftadmin_on ? "Shift ID" : "Pay Code");
    show_code(w, PTB_SERVICE_CODE, c.line, c.line ? (c.line->abbr2[0] ? c.line->abbr2 : c.line->abbr) : "");
    show_code(w, PTB_SITE_CODE, c.site, c.site ? c.site->abbr2 : "");
    show_code(w, PTB_TYPE_CODE, c.type, c.type ? c.type->abbr2 : "");
    char id[101] = "";
    if (c.person && points_box_hooks.staff_id_text) points_box_hooks.staff_id_text(c.person, id, sizeof id);
    show_code(w, PTB_STAFF_CODE, c.person, id);
    set_item_tip(w, PTB_CODES_BY_DAY, "Enter pay codes by day-of-week", nullptr);
}

// A code field's edit ended: the code goes to its record.
static void store_code(win_rec *w, int id) {
    code_cell c = cursor_codes(points_record());
    char text[101] = "";
    get_dlg_item_text(w, id, text, sizeof text);
    str_trim(text);
    if (id == PTB_STAFF_CODE) {
        if (c.person && points_box_hooks.set_staff_id && points_box_hooks.set_staff_id(c.person, text)) {
            mark_modified();
            refresh_all_views();
        }
        return;
    }
    obj_rec *rec = id == PTB_SERVICE_CODE ? c.line : id == PTB_SITE_CODE ? c.site : c.type;
    if (!rec) return;
    // The line shows its abbreviation while it has no pay code of its own.
    if (id == PTB_SERVICE_CODE && !rec->abbr2[0] && !strcmp(text, rec->abbr)) return;
    if (strlen(text) >= ABBR_SIZE) {
        msg_ok("A code has at most 9 characters.");
        refresh_points_dialog();
        return;
    }
    if (!strcmp(rec->abbr2, text)) return;
    snprintf(rec->abbr2, sizeof rec->abbr2, "%.*s", ABBR_SIZE - 1, text);
    // A numeric pay code is the line's outside id: its marker follows it.
    if (id == PTB_SERVICE_CODE && text[0] && strspn(text, "0123456789") == strlen(text) &&
        points_box_hooks.mark_line_id)
        points_box_hooks.mark_line_id(rec);
    mark_modified();
    refresh_all_views();
}

int refresh_points_dialog() {
    win_rec *w = points_hwnd;
    if (!w) return 0;
    obj_rec *r = points_record();
    int32_t *v = record_values(r);
    int person = is_person(r);
    int usable = r && cpg &&
                 (cpg->kind_field == PAGE_CALL || cpg->kind_field == PAGE_SHIFT || person_view ||
                  (class_view && cursor_row > 0));
    char t[2 * NAME_SIZE + 60];
    int codes = codes_by_day(w, r);
    const char *what = person  ? "Preferred days-of-week"
                       : codes ? (settings.points_flags & PTF_EXTRA_CODES ? "Xtra Pay Codes" : "Pay codes")
                               : "Tally weights";
    snprintf(t, sizeof t, "%s for %s", what, r ? r->name : "--");
    set_window_text(w, t);
    char s[PAY_CODE_SIZE];
    for (int d = 0; d < 7; d++) {
        if (codes)
            snprintf(s, sizeof s, "%s", usable ? pay_code_of(r, d) : "");
        else
            format_hundredths(v ? v[d] : 0, s, sizeof s, usable);
        set_text_if_changed(get_item(w, PTB_SUNDAY + d), s);
        enable_dlg_item(w, PTB_SUNDAY + d, usable);
    }
    if (codes)
        snprintf(s, sizeof s, "%s", usable ? pay_code_of(r, 7) : "");
    else
        format_hundredths(v ? v[11] : 0, s, sizeof s, usable);
    set_text_if_changed(get_item(w, PTB_HOLIDAY), s);
    enable_dlg_item(w, PTB_HOLIDAY, usable && (codes || !(v && v[10])));
    if (pay_variant(w)) refresh_code_fields(w, r);
    for (int k = 0; k < 4; k++) {
        check_dlg_button(w, PTB_MON_FRI + k, v && v[7 + k] ? 1 : 0);
        enable_dlg_item(w, PTB_MON_FRI + k, usable);
        show_window(get_item(w, PTB_MON_FRI + k), person ? SHOW_HIDE : SHOW_NORMAL);
    }
    set_text_if_changed(get_item(w, PTB_NOTE),
                        person ? "The person's preferred days of the week: the autoscheduler favours them."
                               : "");
    int day = cursor_index();
    char when[DATE_TEXT_SIZE] = "";
    if (day) date_mdy(day_of_index(day), when, '/');
    const char *who = person ? ((staff_rec *)r)->short_name : r ? r->abbr : "";
    if (!who[0] && r) who = r->name;
    snprintf(t, sizeof t, "Point / $ adjustment for %s on %s", who, day ? when : "--");
    set_text_if_changed(get_item(w, PTB_POINT_LABEL), t);
    snprintf(t, sizeof t, "Vac / PTO adj. for %s on %s", who, day ? when : "--");
    set_text_if_changed(get_item(w, PTB_PTO_LABEL), t);
    int adj_on = usable && day;
    format_hundredths(r && day ? get_point_adjust(r, day, 1) : 0, s, sizeof s, adj_on);
    set_text_if_changed(get_item(w, PTB_POINT), s);
    enable_dlg_item(w, PTB_POINT, adj_on);
    format_hundredths(r && day && person_view ? get_point_adjust(r, day, 2) : 0, s, sizeof s, adj_on);
    set_text_if_changed(get_item(w, PTB_PTO), s);
    enable_dlg_item(w, PTB_PTO, adj_on && person_view);
    return 0;
}

// After a change: count it, recount the tallies, refresh the boxes.
static void points_changed() {
    mark_modified();
    if (cpg) compute_tallies(cpg->col_unit);
    refresh_all_views();
}

// An edit of the box lost the focus: its value is stored.
static void store_field(win_rec *w, int id) {
    obj_rec *r = points_record();
    int32_t *v = record_values(r);
    if (!r || !v) return;
    char text[32] = "";
    get_dlg_item_text(w, id, text, sizeof text);
    int value = weight_from_text(text);
    if (id == PTB_POINT || id == PTB_PTO) {
        int day = cursor_index();
        int kind = id == PTB_PTO ? 2 : 1;
        if (day && value != get_point_adjust(r, day, kind)) {
            if (set_point_adjust(r, day, value, kind))
                points_changed();
            else
                set_focus(get_item(w, id));
        }
        return;
    }
    if (codes_by_day(w, r)) {
        char *code = pay_code_of(r, id == PTB_HOLIDAY ? 7 : id - PTB_SUNDAY);
        str_trim(text);
        if (strcmp(code, text)) {
            snprintf(code, PAY_CODE_SIZE, "%.*s", PAY_CODE_SIZE - 1, text);
            mark_modified();
        }
        return;
    }
    int index = id == PTB_HOLIDAY ? 11 : id - PTB_SUNDAY;
    int32_t before[12];
    memcpy(before, v, sizeof before);
    enter_day_weight(v, index, value, !person_view && !class_view);
    if (memcmp(before, v, sizeof before)) points_changed();
}

static int last_edited = -1;

static intptr_t points_dialog_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    switch (msg) {
    case MSG_INITDIALOG:
        points_hwnd = w;
        refresh_points_dialog();
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.points_pos);
        return 1;
    case MSG_CLOSE:
        close_points_dialog();
        return 1;
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if ((id >= PTB_SUNDAY && id <= PTB_SUNDAY + 6) || id == PTB_HOLIDAY || id == PTB_POINT ||
            id == PTB_PTO) {
            if (code == EDIT_KILLFOCUS) {
                if (id <= PTB_SUNDAY + 6) last_edited = id - PTB_SUNDAY;
                store_field(w, id);
            }
            return 1;
        }
        if (id >= PTB_SERVICE_CODE && id <= PTB_STAFF_CODE) {
            if (code == EDIT_KILLFOCUS) store_code(w, id);
            return 1;
        }
        if (id == PTB_CODES_BY_DAY) {
            // With Ctrl the other set of codes is shown as well.
            int flip = PTF_CODES_BY_DAY | (key_modifiers() & KEY_MOD_CTRL ? PTF_EXTRA_CODES : 0);
            settings.points_flags = (uint8_t)(settings.points_flags ^ flip);
            refresh_points_dialog();
            return 1;
        }
        if (id >= PTB_MON_FRI && id <= PTB_WKND_HOLIDAY) {
            obj_rec *r = points_record();
            int32_t *v = record_values(r);
            if (!v) return 1;
            int k = 7 + id - PTB_MON_FRI;
            v[k] = is_dlg_button_checked(w, id) ? 1 : 0;
            if (v[k] && (k == 7 || k == 8)) share_weekday_weights(v, k, last_edited);
            if ((k == 7 || k == 8) && !is_person(r))
                for (obj_rec *o = line_list; o; o = o->next) {
                    service_rec *l = (service_rec *)o;
                    int plain = 1;
                    for (int d = 0; d < 7; d++) plain = plain && l->weights[d] == 100;
                    if (plain) {
                        l->weights[7] = v[7];
                        l->weights[8] = v[8];
                    }
                }
            points_changed();
            refresh_points_dialog();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void show_points_dialog(int close) {
    if (points_hwnd) {
        if (close)
            close_points_dialog();
        else
            set_focus(points_hwnd);
        return;
    }
    // Ctrl switches between the plain box and the pay-code variant.
    int support = points_box_hooks.support_session && points_box_hooks.support_session();
    if ((key_modifiers() & KEY_MOD_CTRL) && !support)
        settings.points_flags = (uint8_t)(settings.points_flags ^ PTF_PAY_CODES);
    int variant = (settings.points_flags & PTF_PAY_CODES) || settings.shiftadmin_on;
    open_box_once(&points_hwnd, variant ? "POINTS_QWM_ZADODA" : "POINTS", nullptr, points_dialog_proc,
                  &settings.points_open);
}

void open_points_box() {
    show_points_dialog(0);
}

void close_points_dialog() {
    // Closed with Ctrl held, the box opens plain next time.
    if (points_hwnd && (key_modifiers() & KEY_MOD_CTRL))
        settings.points_flags = (uint8_t)(settings.points_flags & ~PTF_PAY_CODES);
    close_box(&points_hwnd, &settings.points_open);
}
