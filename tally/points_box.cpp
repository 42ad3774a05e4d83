// The "Pts" box. See points_box.h.
//
// The twelve values the box edits are a line's weights (hundredths) or,
// for a person, the person's preferred weekdays in the same layout. An
// edit is read when it loses the focus; the adjustments belong to the
// cursor day and are stored with their day flags.
#include "tally/points_box.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "rules/side_box.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/settings.h"
#include "tally/box_refresh.h"
#include "tally/compute.h"
#include "tally/weights.h"

win_rec *points_hwnd;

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
    snprintf(t, sizeof t, "%s for %s", person ? "Preferred days-of-week" : "Tally weights",
             r ? r->name : "--");
    set_window_text(w, t);
    char s[24];
    for (int d = 0; d < 7; d++) {
        format_hundredths(v ? v[d] : 0, s, sizeof s, usable);
        set_text_if_changed(get_item(w, PTB_SUNDAY + d), s);
        enable_dlg_item(w, PTB_SUNDAY + d, usable);
    }
    format_hundredths(v ? v[11] : 0, s, sizeof s, usable);
    set_text_if_changed(get_item(w, PTB_HOLIDAY), s);
    enable_dlg_item(w, PTB_HOLIDAY, usable && !(v && v[10]));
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
    open_box_once(&points_hwnd, "POINTS", nullptr, points_dialog_proc, &settings.points_open);
}

void open_points_box() {
    show_points_dialog(0);
}

void close_points_dialog() {
    close_box(&points_hwnd, &settings.points_open);
}
