// The "Custom shift times" box (LATE): the default hours of the cursor
// row's line (cursor on the row heading) or the custom hours of the cursor
// day (cursor on a day cell), with buttons that reset the day, carry its
// hours to every week or every other week from here on, or make them the
// line's default hours from here on.
//
// The box edits the line that the cursor row shows; a line that belongs to
// a combined service edits the combined service. Times are quarter hours;
// in 5-minute mode the spinners step by 5 minutes.
#include "panels/late_box.h"
#include "shell/box_common.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/clinic_times.h"
#include "model/custom_times.h"
#include "model/holidays.h"
#include "model/master_service.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/rows.h"
#include "model/shift_times.h"
#include "model/text.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/box_refresh.h"
#include "panels/clinic_slots.h"
#include "panels/refresh.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/redraw.h"

win_rec *late_hwnd;
unsigned char show_both_times;

enum {
    UNDO_CUSTOM_TIMES = 30,
    DAY_QUARTERS = 96,
    FIVE_MIN_SLOTS = 288,
    MEAL_STEP = 15,
    MEAL_MAX = 180,
    MEAL_DEFAULT = 30,
};

namespace {

service_rec *late_line;      // the line the box edits, or null
[[maybe_unused]] static const int late_line_watched = watch_record(&late_line);
int late_index;              // the cursor day's index, 0 on the row heading
unsigned char late_setting;  // the box writes into its own edits
unsigned char late_typed[3]; // the start, end or meal-break edit was typed into

int valid_index(int i) {
    return i >= 1 && i <= DAY_LAST_INDEX;
}

// The line of the cursor row (its combined service when it has one).
service_rec *target_line() {
    if (!cpg || !svc_rows || person_view || clinic_page || cursor_row < 1) return nullptr;
    select_row(cursor_row);
    obj_rec *r = cur_row;
    // Only a service or line row has times (the row may hold another kind).
    if (!r || (find_in_list(r->id, service_list) != r && find_in_list(r->id, line_list) != r)) return nullptr;
    service_rec *line = (service_rec *)r;
    int master = master_service_of(line);
    if (master > 0 && master != line->id) {
        service_rec *m = (service_rec *)find_obj(OBJ_SERVICE, master);
        if (!m) m = (service_rec *)find_obj(OBJ_LINE, master);
        if (m) line = m;
    }
    return line;
}

// The clinic mode: on a clinic page the cursor's clinic cell, whose
// half-day hours of the row's person the box edits.
struct late_clinic_rec {
    staff_rec *person;
    service_rec *clinic;
    int half, index;
};

int clinic_target(late_clinic_rec *t) {
    memset(t, 0, sizeof *t);
    if (!cpg || !clinic_page || !clinic_layer || cursor_row < 1 || cursor_col < 1) return 0;
    select_row(cursor_row);
    obj_rec *r = cur_row;
    if (!r || find_obj(OBJ_STAFF, r->id) != r) return 0;
    t->person = (staff_rec *)r;
    t->index = column_day_index(cursor_col);
    if (!valid_index(t->index)) return 0;
    t->half = clinic_half < clinic_halves() ? clinic_half : 0;
    const day_array_rec *a = clinic_day_array(t->person, t->half);
    int id = a ? a->v[t->index] & CLINIC_ID_MASK : 0;
    t->clinic = id ? (service_rec *)find_obj(OBJ_CLINIC, id) : nullptr;
    return t->clinic != nullptr;
}

// The person's half-day hours on the cursor day as a custom code (0: the
// half-day's defaults), one undo step.
void clinic_set_code(const late_clinic_rec *t, int code) {
    if (clinic_time_code(t->person, t->half, t->index) == code) return;
    undo_push(UNDO_CUSTOM_TIMES, t->person, t->clinic->id, 0);
    if (!set_clinic_time_code(t->person, t->half, t->index, code)) return;
    mark_modified();
    redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
    refresh_all_views();
}

void clinic_set_time(const late_clinic_rec *t, int is_end, int q) {
    int start, end;
    session_times_on_day(t->clinic, t->person, t->index, t->half, &start, &end);
    if (is_end)
        end = q;
    else
        start = q;
    clinic_set_code(t, clinic_code_for(t->clinic, t->half, start, end));
}

// The box on a clinic cell: the half-day's hours, "Custom" when the person
// has hours of their own that day.
void clinic_refresh(win_rec *dlg, const late_clinic_rec *t) {
    int start, end, def_start, def_end;
    int code = session_times_on_day(t->clinic, t->person, t->index, t->half, &start, &end);
    session_default_times(t->clinic, &def_start, &def_end, t->half);
    char text[160];
    format_time_of_day(start, text, 0, 1, 0);
    set_text_if_changed(get_item(dlg, LATE_START), text);
    format_time_of_day(end, text, 0, 1, 0);
    set_text_if_changed(get_item(dlg, LATE_END), text);
    int len = end - start;
    if (len <= 0) len += DAY_QUARTERS;
    snprintf(text, sizeof text, "%s %d:%02d hr%s%s", code ? "Custom" : "Standard", len / 4, len % 4 * 15,
             len == 4 ? "" : "s",
             start > def_start ? " - arrive late"
             : end > def_end   ? " - stay late"
                               : "");
    set_text_if_changed(dlg, text);
    set_text_if_changed(get_item(dlg, LATE_MEAL), "");
    // The meal break and the carrying buttons belong to lines.
    static const int line_only[] = {LATE_MEAL,       LATE_MEAL_BAR,    LATE_DEDUCT,   LATE_MAKE_DEFAULT,
                                    LATE_EVERY_WEEK, LATE_EVERY_OTHER, LATE_SHOW_BOTH};
    for (int item : line_only) enable_dlg_item(dlg, item, 0);
}

int16_t *make_array(int16_t **p) {
    if (!*p) *p = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
    return *p;
}

void repaint_after() {
    if (calendar_view || !late_index)
        full_redraw();
    else
        redraw_cells(cursor_col, cursor_row, page_col_count, cursor_row);
    if (main_hwnd) set_focus(main_hwnd);
    late_box_refresh();
}

// The after-edit routine: counts the change and brings the views along.
void after_edit(service_rec *line) {
    mark_modified();
    if (late_index) {
        redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
    } else {
        assign_change_count++;
        fix_shift_times(line);
        if (acad_sched && !line->custom_times && make_array(&line->custom_times)) line->custom_times[1] = 1;
        full_redraw();
    }
    refresh_all_views();
}

// A new start or end (quarter hour, 5-minute offset) for the target: the
// default hours on the row heading, the day's custom hours on a day cell.
void set_time(service_rec *line, int is_end, int q, int offset) {
    undo_push(UNDO_CUSTOM_TIMES, line, (line->shift_start + 1) + 256 * (line->shift_end + 1), 0);
    saved_times saved;
    if (late_index) custom_times(line, &saved, CT_APPLY, late_index);
    if (is_end) {
        line->shift_end = q;
        if (offset >= 0) line->def_offset_end = (uint8_t)offset;
    } else {
        line->shift_start = q;
        if (offset >= 0) line->def_offset_start = (uint8_t)offset;
    }
    if (late_index) custom_times(line, &saved, CT_STORE, late_index);
    after_edit(line);
}

// A typed start or end, read when its edit loses the focus.
void take_typed_time(win_rec *dlg, int item) {
    service_rec *line = late_line;
    late_clinic_rec ct;
    int clinic = !line && clinic_target(&ct);
    if (!line && !clinic) return;
    char text[40];
    get_dlg_item_text(dlg, item, text, sizeof text);
    str_trim(text);
    str_lower(text);
    if (!text[0]) return;
    if (clinic) {
        int start, end;
        session_times_on_day(ct.clinic, ct.person, ct.index, ct.half, &start, &end);
        int t = item == LATE_END ? end : start;
        if (parse_time_of_day(text, &t) && t >= 0 && t < DAY_QUARTERS * 2)
            clinic_set_time(&ct, item == LATE_END, t % DAY_QUARTERS);
        late_box_refresh();
        return;
    }
    int t = item == LATE_END ? line->shift_end : line->shift_start;
    if (!parse_time_of_day(text, &t) || t < 0) return;
    int q = t;
    // In 5-minute mode a time on the quarter hour has no offset.
    int offset = sch_hdr.fivemin_mode ? 0 : -1;
    int minutes = name_hours_leftover;
    if (minutes == 5 || minutes == 10) {
        if (!sch_hdr.fivemin_mode && ask_yes_no("Enable 5-minute shift-time increments?") == 1)
            sch_hdr.fivemin_mode = 1;
        if (sch_hdr.fivemin_mode) {
            offset = minutes == 5 ? 1 : 2;
            if (minutes == 10) q--;
        }
    }
    set_time(line, item == LATE_END, q, offset);
}

// A spinner of the start or end: one quarter hour, or 5 minutes in
// 5-minute mode.
void shift_time_spin(int is_end, int step) {
    service_rec *line = late_line;
    late_clinic_rec ct;
    if (!line && clinic_target(&ct)) {
        int start, end;
        session_times_on_day(ct.clinic, ct.person, ct.index, ct.half, &start, &end);
        int q = (is_end ? end : start) + step;
        if (q < 0) q = 0;
        if (q > DAY_QUARTERS - 1) q = DAY_QUARTERS - 1;
        clinic_set_time(&ct, is_end, q);
        late_box_refresh();
        return;
    }
    if (!line) return;
    saved_times saved;
    if (late_index) custom_times(line, &saved, CT_APPLY, late_index);
    int q = is_end ? line->shift_end : line->shift_start;
    int off = is_end ? line->def_offset_end : line->def_offset_start;
    if (late_index) custom_times(line, &saved, CT_RESTORE, late_index);
    if (sch_hdr.fivemin_mode) {
        int i = q * 3 + off + step;
        if (i < 0) i = 0;
        if (i > FIVE_MIN_SLOTS - 1) i = FIVE_MIN_SLOTS - 1;
        set_time(line, is_end, i / 3, i % 3);
    } else {
        q += step;
        if (q < 0) q = 0;
        if (q > DAY_QUARTERS - 1) q = DAY_QUARTERS - 1;
        set_time(line, is_end, q, -1);
    }
}

void spin_meal(int step) {
    service_rec *line = late_line;
    if (!line) return;
    int m = abs(line->meal_break) + step * MEAL_STEP;
    if (m < 0) m = 0;
    if (m > MEAL_MAX) m = MEAL_MAX;
    line->meal_break = line->meal_break < 0 ? -m : m;
    after_edit(line);
}

// The hours text of the line's default hours with the cursor day's
// custom hours applied.
void day_hours_text(service_rec *line, char *out, int size) {
    char hrs[24];
    hours_text((int)(shift_hours(line, late_index) * (double)(int)QH_PER_HOUR + 0.5), hrs, sizeof hrs);
    snprintf(out, size, "%s", hrs);
}

// The N question: the cursor day's hours become the line's default hours
// from here on; earlier days keep their old hours as custom hours.
void make_default_from_here(service_rec *line) {
    int16_t *ct = line->custom_times;
    if (!ct || !valid_index(late_index)) return;
    int code = ct[late_index] & ~CT_AUTO;
    char hrs[24], q[120];
    day_hours_text(line, hrs, sizeof hrs);
    snprintf(q, sizeof q, "Make %s the default hours from here on?", hrs);
    if (ask_yes_no(q) != 1) return;
    int old_start = line->shift_start, old_end = line->shift_end;
    int new_start = (code & 0xff) ? (code & 0xff) - 1 : old_start;
    int new_end = (code >> 8) ? (code >> 8) - 1 : old_end;
    undo_push(UNDO_CUSTOM_TIMES, line, (old_start + 1) + 256 * (old_end + 1), 0);
    for (int i = 1; i < late_index; i++) {
        int c = ct[i] & ~CT_AUTO;
        int s = (c & 0xff) ? (c & 0xff) - 1 : old_start;
        int e = (c >> 8) ? (c >> 8) - 1 : old_end;
        ct[i] = (int16_t)((e + 1) * 256 + (s + 1));
    }
    for (int i = late_index; i <= DAY_LAST_INDEX; i++)
        if (ct[i] & CT_AUTO) ct[i] = 0;
    ct[late_index] = 0;
    line->shift_start = new_start;
    line->shift_end = new_end;
    int same = (new_end + 1) * 256 + (new_start + 1);
    for (int i = 1; i <= DAY_LAST_INDEX; i++)
        if ((ct[i] & ~CT_AUTO) == same) ct[i] = 0;
    fix_shift_times(line);
    after_edit(line);
}

intptr_t late_box_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        late_hwnd = dlg;
        place_dialog(dlg, settings.late_pos);
        late_box_refresh();
        return 1;
    case MSG_MOVE:
        save_box_pos(dlg, settings.late_pos);
        return 0;
    case MSG_CLOSE:
        close_late_box();
        return 1;
    case MSG_VSCROLL: {
        win_rec *bar = (win_rec *)lparam;
        int item = bar ? get_control_id(bar) : 0;
        unsigned code = (unsigned)(wparam & 0xFFFF);
        int step = code == SCROLL_LINEUP ? 1 : code == SCROLL_LINEDOWN ? -1 : 0;
        if (!step) return 1;
        if (item == LATE_MEAL_BAR)
            spin_meal(step);
        else
            shift_time_spin(item == LATE_END_BAR, step);
        return 1;
    }
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        service_rec *line = late_line;
        int edit = item == LATE_START ? 0 : item == LATE_END ? 1 : item == LATE_MEAL ? 2 : -1;
        if (edit >= 0 && edit <= 2 && code == EDIT_CHANGE) {
            if (!late_setting) late_typed[edit] = 1;
        } else if ((item == LATE_START || item == LATE_END) && code == EDIT_KILLFOCUS) {
            if (late_typed[edit]) take_typed_time(dlg, item);
            late_typed[edit] = 0;
        } else if (item == LATE_MEAL && code == EDIT_KILLFOCUS && late_typed[2] && line) {
            late_typed[2] = 0;
            int m = get_item_int(dlg, LATE_MEAL);
            line->meal_break = line->meal_break < 0 ? -m : m;
            after_edit(line);
        } else if (code != BUTTON_CLICKED) {
            return 0;
        } else if (item == LATE_RESET_DAY && !line) {
            late_clinic_rec ct;
            if (clinic_target(&ct)) clinic_set_code(&ct, 0);
            repaint_after();
        } else if (item == LATE_RESET_DAY && line && line->custom_times && late_index) {
            custom_time_reset_day(line, line->custom_times, late_index);
            repaint_after();
        } else if (item == LATE_EVERY_WEEK || item == LATE_EVERY_OTHER) {
            late_box_reset(item == LATE_EVERY_WEEK ? 0 : 1);
        } else if (item == LATE_MAKE_DEFAULT && line) {
            make_default_from_here(line);
        } else if (item == LATE_CLOCKS) {
            custom_hours_marks_off = !custom_hours_marks_off;
            full_redraw();
        } else if (item == LATE_DEDUCT && line) {
            line->meal_break = line->meal_break ? -line->meal_break : MEAL_DEFAULT;
            after_edit(line);
        } else if (item == LATE_SHOW_BOTH) {
            show_both_times = !show_both_times;
        } else {
            return 0;
        }
        return 1;
    }
    }
    return 0;
}

} // namespace

void open_late_tool_box() {
    if (late_hwnd) {
        set_focus(late_hwnd);
        return;
    }
    if (!create_dialog("LATE", main_hwnd, late_box_proc, 0)) return;
    settings.late_open = 1;
}

int open_late_box() {
    open_late_tool_box();
    return late_hwnd != nullptr;
}

void close_late_box() {
    win_rec *w = late_hwnd;
    late_hwnd = nullptr;
    settings.late_open = 0;
    if (w) end_dialog(w, 0);
}

void late_box_reset(int mode) {
    service_rec *line = target_line();
    if (!line || !valid_index(late_index) || (!line->custom_times && !line->custom_offsets)) return;
    undo_push(UNDO_CUSTOM_TIMES, line, (line->shift_start + 1) + 256 * (line->shift_end + 1), 0);
    int16_t code = line->custom_times ? line->custom_times[late_index] : 0;
    int16_t offs = line->custom_offsets ? line->custom_offsets[late_index] : 0;
    int holiday = mode == 0 && holiday_at_day(late_index);
    int step = mode == 1 ? 14 : 7;
    for (int i = late_index; i <= DAY_LAST_INDEX; i += holiday ? 1 : step) {
        if (holiday && !holiday_at_day(i)) continue;
        if (line->custom_times) line->custom_times[i] = code;
        if (line->custom_offsets) line->custom_offsets[i] = offs;
    }
    mark_modified();
    repaint_after();
}

int late_box_refresh() {
    win_rec *dlg = late_hwnd;
    if (!dlg) return 0;
    late_line = target_line();
    late_index = cursor_col > 0 && late_line ? column_day_index(cursor_col) : 0;
    if (!valid_index(late_index)) late_index = 0;
    service_rec *line = late_line;
    enable_children(dlg, line != nullptr);
    late_setting = 1;
    late_clinic_rec ct;
    if (!line && clinic_target(&ct)) {
        enable_children(dlg, 1);
        clinic_refresh(dlg, &ct);
        late_setting = 0;
        return 0;
    }
    if (!line) {
        set_text_if_changed(get_item(dlg, LATE_START), "");
        set_text_if_changed(get_item(dlg, LATE_END), "");
        set_text_if_changed(dlg, cursor_row > 0 ? "Shift times" : "Note / mtg hours");
        late_setting = 0;
        return 0;
    }
    saved_times saved;
    int code = late_index ? custom_times(line, &saved, CT_APPLY, late_index) : 0;
    int start = line->shift_start, end = line->shift_end;
    int fm = sch_hdr.fivemin_mode != 0;
    char text[160], hrs[24];
    format_time_of_day(start, text, 0, 1, fm ? line->def_offset_start : 0);
    set_text_if_changed(get_item(dlg, LATE_START), text);
    format_time_of_day(end, text, 0, 1, fm ? line->def_offset_end : 0);
    set_text_if_changed(get_item(dlg, LATE_END), text);
    if (late_index) custom_times(line, &saved, CT_RESTORE, late_index);
    double h = shift_hours(line, late_index);
    hours_text((int)(h * (double)(int)QH_PER_HOUR + 0.5), hrs, sizeof hrs);
    int custom = code != 0 || offsets_only_mark;
    const char *what = late_index ? (custom ? "Custom" : "Standard") : line->name;
    snprintf(text, sizeof text, "%s %s hr%s%s", what, hrs, h == 1.0 ? "" : "s",
             late_index && start > saved.start ? " - arrive late"
             : late_index && end > saved.end   ? " - stay late"
                                               : "");
    set_text_if_changed(dlg, text);
    snprintf(text, sizeof text, "%d mins", abs(line->meal_break));
    set_text_if_changed(get_item(dlg, LATE_MEAL), text);
    enable_dlg_item(dlg, LATE_MAKE_DEFAULT, custom && late_index);
    enable_dlg_item(dlg, LATE_RESET_DAY, late_index != 0);
    enable_dlg_item(dlg, LATE_EVERY_WEEK, late_index != 0);
    enable_dlg_item(dlg, LATE_EVERY_OTHER, late_index != 0);
    late_setting = 0;
    return 0;
}

void reset_cursor_custom_time() {
    service_rec *line = target_line();
    int index = cursor_col > 0 && line ? column_day_index(cursor_col) : 0;
    if (!line || !line->custom_times || !valid_index(index)) return;
    custom_time_reset_day(line, line->custom_times, index);
    mark_modified();
    redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
    late_box_refresh();
}
