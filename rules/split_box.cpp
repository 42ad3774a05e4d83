// The split shift box. See split_box.h.
//
// The box works on the cursor cell of a call or shift page: the line of
// the cursor row and the day of the cursor column, with a person on it.
// Its edits are counted changes without undo steps, except the removal of
// a whole split, which is one undo step.
#include "rules/split_box.h"

#include <cstdio>
#include <initializer_list>

#include "model/calendar.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/dialog.h"
#include "rules/avail.h"
#include "rules/split_shift.h"
#include "rules/staffing.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

win_rec *split_hwnd;
unsigned char split_edit_third;
unsigned char split_anyone;

// How many lines of a condensed line's service hold someone on the day.
static int condensed_people(const service_rec *line, int index) {
    const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, line->parent);
    int n = 0;
    for (int k = 0, slots = svc ? svc_line_slots(svc) : 0; k < slots && k < MAX_MEMBERS; k++) {
        const service_rec *l = (const service_rec *)find_obj(OBJ_LINE, svc->members[k]);
        if (l && l->days && l->days->v[index] > 0) n++;
    }
    return n;
}

// The cursor cell the box edits: 1 with its line and day index. A cell of a
// condensed row is split only while one of its lines holds someone.
static int split_cell(service_rec **line, int *index) {
    if (!(call_page || shift_page) || person_view || !cur_row) return 0;
    service_rec *l = (service_rec *)find_obj(OBJ_LINE, cur_row->id);
    if (l != (service_rec *)cur_row || !l->days || master_service_of(l)) return 0;
    int i = column_day_index(cursor_col);
    if (i < 1 || i > DAY_LAST_INDEX || l->days->v[i] <= 0) return 0;
    if (l->cond && condensed_people(l, i) != 1) return 0;
    *line = l;
    *index = i;
    return 1;
}

static void time_text(int t, char *out) {
    format_time_of_day(((t % 96) + 96) % 96, out, 0, 0, 0);
}

// The edited part's person (partner or third), 0 none.
static int edited_person(const service_rec *l, int i) {
    if (split_time_of(l, i) < 0) return 0;
    return split_edit_third ? split_third_id(l, i) : l->spid[i];
}

static void disable_all(win_rec *w) {
    set_window_text(w, "Split shift");
    win_rec *c = get_item(w, SPL_PEOPLE);
    list_reset(c);
    list_set_data(c, list_add(c, "-- No split --"), 0);
    list_set_sel(c, 0);
    for (int id : {SPL_PEOPLE, SPL_TIME, SPL_SPIN, SPL_SLIDER, SPL_REMOVE, SPL_SWAP, SPL_THREE_WAY})
        enable_dlg_item(w, id, 0);
    set_dlg_item_text(w, SPL_START, "");
    set_dlg_item_text(w, SPL_END, "");
    set_dlg_item_text(w, SPL_TIME, "");
}

int refresh_split_box() {
    win_rec *w = split_hwnd;
    if (!w) return 0;
    check_dlg_button(w, SPL_ANYONE, split_anyone ? CHECK_ON : CHECK_OFF);
    service_rec *l;
    int i;
    if (!split_cell(&l, &i)) {
        disable_all(w);
        return 1;
    }
    int split = split_time_of(l, i) >= 0;
    if (!split) split_edit_third = 0;
    int first = l->days->v[i], jd = day_of_index(i);
    // The people who may take the part: everybody with the option, else
    // those who may work the line that day.
    win_rec *c = get_item(w, SPL_PEOPLE);
    list_reset(c);
    list_set_data(c, list_add(c, split_edit_third ? "-- No 3-way split --" : "-- No split --"), 0);
    int who = edited_person(l, i), sel = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        if (s->id == first || (split_edit_third && split && s->id == l->spid[i])) continue;
        if (!split_anyone && s->id != who && (!can_work_shift(s, l, jd) || staff_can_work(s, i, l) != 0)) continue;
        int k = list_add(c, s->name);
        list_set_data(c, k, s->id);
        if (s->id == who) sel = k;
    }
    list_set_sel(c, sel);
    enable_dlg_item(w, SPL_PEOPLE, 1);
    // The edited takeover's range.
    int s, e, real_end;
    split_part_span(l, i, split_edit_third, &s, &e, &real_end);
    char a[24], b[24], t[24];
    time_text(s, a);
    time_text(e, b);
    set_dlg_item_text(w, SPL_START, a);
    set_dlg_item_text(w, SPL_END, b);
    win_rec *slider = get_item(w, SPL_SLIDER);
    trackbar_set_range(slider, s, e <= s ? e + 96 : e);
    int now = split ? (split_edit_third && split_third_id(l, i) ? l->twtm[i] : l->sptm[i])
                    : split_proposed_time(l, i, split_edit_third);
    trackbar_set_pos(slider, now < s ? now + 96 : now);
    time_text(now, t);
    set_dlg_item_text(w, SPL_TIME, t);
    // The caption: the shift's times, and both takeovers of a three-way split.
    int ss, se, rs;
    split_part_span(l, i, 0, &ss, &se, &rs);
    char cap[120], from[24], to[24];
    time_text(ss, from);
    time_text(rs, to);
    int n = snprintf(cap, sizeof cap, "Split %s-%s shift", from, to);
    if (split && split_third_id(l, i) && n > 0 && n < (int)sizeof cap) {
        time_text(l->sptm[i], a);
        time_text(l->twtm[i], b);
        snprintf(cap + n, sizeof cap - n, " at %s and %s", a, b);
    }
    set_window_text(w, cap);
    for (int id : {SPL_TIME, SPL_SPIN, SPL_SLIDER, SPL_REMOVE, SPL_SWAP, SPL_THREE_WAY})
        enable_dlg_item(w, id, split);
    return 1;
}

// After an edit: the change is counted by the split routines; the cell is
// repainted and the box shows the new state.
static void after_edit() {
    redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
    refresh_split_box();
    if (main_hwnd) set_focus(main_hwnd);
}

static void choose_person(win_rec *w) {
    service_rec *l;
    int i;
    if (!split_cell(&l, &i)) return;
    win_rec *c = get_item(w, SPL_PEOPLE);
    int k = list_get_sel(c);
    if (k < 0) return;
    split_set_person(l, i, (int)list_get_data(c, k), split_edit_third);
    after_edit();
}

// Moves the edited takeover to t (quarter hours in the shift's order).
static void move_time(int t) {
    service_rec *l;
    int i;
    if (!split_cell(&l, &i)) return;
    if (split_set_time(l, i, t % 96, split_edit_third) > 0) refresh_split_box();
}

// A takeover time typed into the edit field, read when it loses the
// focus: moved into the span like the slider; a text that reads as no time
// shows the stored time again.
static void take_typed_time(win_rec *w) {
    service_rec *l;
    int i;
    if (!split_cell(&l, &i) || split_time_of(l, i) < 0) return;
    char text[40];
    get_dlg_item_text(w, SPL_TIME, text, sizeof text);
    str_trim(text);
    int third = split_edit_third && split_third_id(l, i);
    int t = third ? l->twtm[i] : l->sptm[i];
    if (text[0] && parse_time_of_day(text, &t) && t >= 0 && split_set_time(l, i, t % 96, third) > 0) {
        after_edit();
        return;
    }
    refresh_split_box();
}

static void remove_split() {
    service_rec *l;
    int i;
    if (!split_cell(&l, &i) || split_time_of(l, i) < 0) return;
    if (split_third_id(l, i)) {
        split_set_person(l, i, 0, 1);
    } else {
        undo_push(28, nullptr, 0, 0);
        split_set_person(l, i, 0, 0);
    }
    split_edit_third = 0;
    after_edit();
}

static intptr_t split_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        split_hwnd = w;
        place_dialog(w, settings.splitsh_pos);
        refresh_split_box();
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.splitsh_pos);
        return 1;
    case MSG_CLOSE:
        close_split_box();
        return 1;
    case MSG_HSCROLL: { // the slider
        int code = (int)(wparam & 0xffff);
        if (code == SCROLL_THUMBTRACK || code == SCROLL_THUMBPOSITION)
            move_time((int)(wparam >> 16));
        else if (code == SCROLL_ENDSCROLL)
            after_edit();
        else if (code == SCROLL_LINEUP || code == SCROLL_LINEDOWN || code == SCROLL_PAGEUP ||
                 code == SCROLL_PAGEDOWN)
            move_time(trackbar_get_pos(get_item(w, SPL_SLIDER)));
        return 1;
    }
    case MSG_VSCROLL: { // the spinner: a quarter hour a step
        int code = (int)(wparam & 0xffff);
        service_rec *l;
        int i;
        if ((code == SCROLL_LINEUP || code == SCROLL_LINEDOWN) && split_cell(&l, &i) && split_time_of(l, i) >= 0) {
            int t = split_edit_third && split_third_id(l, i) ? l->twtm[i] : l->sptm[i];
            int s, e, re;
            split_part_span(l, i, split_edit_third, &s, &e, &re);
            int o = t < s ? t + 96 : t;
            move_time(o + (code == SCROLL_LINEUP ? 1 : -1));
        } else if (code == SCROLL_ENDSCROLL) {
            after_edit(); // the cell's marker and tip show the new takeover
        }
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        service_rec *l;
        int i;
        switch (id) {
        case SPL_PEOPLE:
            if (code == COMBO_SELCHANGE) choose_person(w);
            return 1;
        case SPL_TIME:
            if (code == EDIT_KILLFOCUS) take_typed_time(w);
            return 1;
        case SPL_REMOVE:
            remove_split();
            return 1;
        case SPL_SWAP:
            if (split_cell(&l, &i) && split_swap(l, i, split_edit_third && split_third_id(l, i)) > 0) after_edit();
            return 1;
        case SPL_THREE_WAY:
            split_edit_third = !split_edit_third;
            refresh_split_box();
            return 1;
        case SPL_ANYONE:
            split_anyone = is_dlg_button_checked(w, SPL_ANYONE) ? 1 : 0;
            refresh_all_views();
            full_redraw();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void open_split_box() {
    open_box_once(&split_hwnd, "SPLITSH", nullptr, split_proc, &settings.splitsh_open);
}

void close_split_box() {
    close_box(&split_hwnd, &settings.splitsh_open);
}
