// The "Requested days off" boxes: one template, two boxes. See
// requests_box.h.
//
// Box 0 edits the requests of the current row's person and follows that
// person on every refresh; box 1 edits the holiday table. The note field
// stores its text a second after the last keystroke and at once when the
// focus leaves it; the scroll bars move the selected slot's first day or
// change its length by a step that grows while an arrow is held.
#include "panels/requests_box.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/requests.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "panels/request_edits.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/timer.h"
#include "rules/list_item.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/dialog_layout.h"
#include "model/shell_hooks.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/hotspots.h"
#include "views/redraw.h"

win_rec *requests_hwnd[2];
// Copy of each table's selected slot, -1 for none. fill_requests_list and select_request_slot set
// it; the selection they work from is the table's own selected field.
int8_t request_sel[2] = {-1, -1};

enum {
    RQ_ADD = 1139,
    RQ_LIST = 1140,
    RQ_NOTE = 1141,
    RQ_REMOVE = 1142,
    RQ_COLOR = 1312,
    RQ_DAYS = 1066,
    RQ_BEGIN = 1067,
};
// A note holds at most 98 characters. The buffers that read the field are NOTE_MAX + 2 bytes,
// which leaves room for the terminator.
enum { NOTE_MAX = 98, NOTE_STORE_MS = 1000, RESELECT_MS = 100 };
// The table number is added to these ids, giving 20 and 21 for the note and 22 and 23 for the
// reselect. A new timer id must stay clear of all four.
enum { TIMER_NOTE = 20, TIMER_RESELECT = 22 };
enum { STEP_MAX = 100 };

static int16_t box_min[2][2];
// A counter per box, not a flag, so that raises can nest. While it is above zero a change of the
// note field does not start the note timer. Each raise needs its own decrement on every way out.
static uint8_t updating[2]; // the box itself changes the note field
// Shared by both boxes and both scroll bars; spin_slot sets it back to 0 when the arrow is
// released.
static int step_counter;    // rises while a scroll arrow is held

// Any window that is not the stored holidays box, null included, counts as the requests box. The
// answer for box 1 is therefore right only once its handle is in requests_hwnd.
static int table_of(win_rec *w) {
    return w && w == requests_hwnd[TABLE_HOLIDAYS] ? TABLE_HOLIDAYS : TABLE_REQUESTS;
}

static int32_t *box_pos(int table) {
    return table == TABLE_HOLIDAYS ? settings.holiday_pos : settings.dzoff_pos;
}
static int32_t *box_size(int table) {
    return table == TABLE_HOLIDAYS ? settings.holiday_size : settings.dzoff_size;
}
static uint8_t *box_open(int table) {
    return table == TABLE_HOLIDAYS ? &settings.holiday_open : &settings.dzoff_open;
}

// Each call adds 2 to the counter, and every 10 on the counter adds one day to the step. From 0,
// the first four calls give 1, the fifth reaches 10 and gives 2, and from the fiftieth on the cap
// of 100 keeps the step at 11.
int scroll_step(int *counter) {
    *counter += 2;
    if (*counter > STEP_MAX) *counter = STEP_MAX;
    return *counter / 10 + 1;
}

// ============================================================================
// Item texts and the list
// ============================================================================

void format_request_item(int table, const request_block_rec *t, int slot, char *out, int size) {
    // The text is emptied first, so a missing table, a slot out of range or a free slot (begin 0)
    // yields an empty string. The caller must pass a size of at least 1.
    out[0] = 0;
    if (!t || slot < 0 || slot >= MAX_REQUESTS || !t->begin[slot]) return;
    // A stored length of zero or less is shown as one day.
    int first = t->begin[slot], len = t->length[slot] > 0 ? t->length[slot] : 1;
    char days[24] = "", day[DATE_TEXT_SIZE], to[DATE_TEXT_SIZE + 16] = "";
    if (len > 1) snprintf(days, sizeof days, "%d days, ", len);
    if (acad_sched)
        date_md(first, day, '/');
    else
        date_mdy(first, day, '/');
    // The last day is inclusive, so 3 days from day 100 end on day 102. A one-day slot gets
    // neither the count in front nor this tail.
    if (len > 1) {
        char last[DATE_TEXT_SIZE];
        date_md(first + len - 1, last, '/');
        snprintf(to, sizeof to, " to %s %s", weekday_name(first + len - 1), last);
    }
    // snprintf returns the length it wanted to write, which can exceed the buffer. The test n <
    // size below keeps the note from being written past the end when the text was cut.
    int n = snprintf(out, (size_t)size, "%s%s %s%s", days, weekday_name(first), day, to);
    const char *note = t->note[slot];
    if (note && note[0] && n < size) snprintf(out + n, (size_t)(size - n), "\t%s", note);
    (void)table;
}

// Rebuilds the whole box from its table: captions, tips, rows and selection. Returns 0 when the
// table number is invalid or the box is closed, so it may be called after any edit without
// checking first.
int fill_requests_list(int table) {
    win_rec *w = table == TABLE_HOLIDAYS || table == TABLE_REQUESTS ? requests_hwnd[table] : nullptr;
    if (!w) return 0;
    request_block_rec *t = request_table(table);
    win_rec *list = get_item(w, RQ_LIST);
    // Raised so that clearing the note below is not taken for typing. The early return for a
    // missing table has to lower it as well.
    updating[table]++;
    for (int id : {RQ_ADD, RQ_LIST, RQ_NOTE, RQ_REMOVE, RQ_COLOR, RQ_DAYS, RQ_BEGIN})
        enable_dlg_item(w, id, t != nullptr);
    const char *noun = table == TABLE_HOLIDAYS ? "holiday" : "request";
    char tip[40];
    snprintf(tip, sizeof tip, "Add a %s", noun);
    set_item_tip(w, RQ_ADD, tip, nullptr);
    snprintf(tip, sizeof tip, "Remove a %s", noun);
    set_item_tip(w, RQ_REMOVE, tip, nullptr);
    set_item_tip(w, RQ_NOTE, "Notes", nullptr);
    set_item_tip(w, RQ_DAYS, "# of days", nullptr);
    set_item_tip(w, RQ_BEGIN, "Beginning day", nullptr);
    set_item_tip(w, RQ_COLOR, table == TABLE_HOLIDAYS ? "Tally as a holiday" : "Choose color", nullptr);
    list_reset(list);
    // Without a person the requests box stays open, but empty, disabled and with no name in its
    // caption.
    if (!t) {
        set_window_text(w, "Special requests");
        request_sel[table] = -1;
        set_dlg_item_text(w, RQ_NOTE, "");
        updating[table]--;
        return 1;
    }
    if (table == TABLE_HOLIDAYS)
        set_window_text(w, "Holidays");
    else {
        char cap[NAME_SIZE + 40];
        // current_row_person is used without a null test here because request_table gives no table
        // for requests without a person, and that case has returned above.
        snprintf(cap, sizeof cap, "%s for %s", "Special requests", current_row_person()->name);
        set_window_text(w, cap);
    }
    // Sorting can renumber the slots, so it has to come before the rows are given their slot
    // numbers.
    sort_requests(t);
    // table_slot_at counts slots from 1 with 0 for none, so taking 1 away gives a slot number or
    // -1. The slot at the cursor's day is taken only when nothing is selected; an existing
    // selection stays.
    int covering = table_slot_at(t, cursor_day()) - 1;
    if (t->selected < 0 && covering >= 0) t->selected = (int8_t)covering;
    char text[300], shown[310];
    // The loop ends at the first free slot, so used slots must stand together at the front of the
    // table.
    for (int i = 0; i < MAX_REQUESTS && t->begin[i]; i++) {
        format_request_item(table, t, i, text, sizeof text);
        snprintf(shown, sizeof shown, "    %s", text); // room for the colour chip
        int k = list_add(list, shown);
        // Each row carries its slot number as data. Drawing and selection read that number and
        // never assume that the row position equals the slot.
        list_set_data(list, k, i);
        if (i == t->selected) list_set_sel(list, k);
    }
    // The loop above enabled Remove along with the rest; with no rows it is switched off again.
    enable_dlg_item(w, RQ_REMOVE, list_count(list) > 0);
    updating[table]--;
    // The code -2 keeps the selection and only brings the note field and the enabled controls into
    // line with it.
    select_request_slot(table, -2);
    return 1;
}

// index is a slot to select, -1 for none, -2 to show the current selection again, or -3 to store
// the note field into the selected slot. table must be 0 or 1, since it is used as an index
// unchecked; a closed box or missing table does nothing.
void select_request_slot(int table, int index) {
    win_rec *w = requests_hwnd[table];
    request_block_rec *t = request_table(table);
    if (!w || !t) return;
    if (index == -3) {
        char note[NOTE_MAX + 2] = "";
        get_dlg_item_text(w, RQ_NOTE, note, NOTE_MAX + 1);
        int s = t->selected;
        if (s < 0 || s >= MAX_REQUESTS || !t->begin[s]) return;
        // An unchanged note ends here, so the timer and the loss of focus can both ask for a store
        // without marking the schedule modified twice. A null note compares as an empty one.
        if (strcmp(note, t->note[s] ? t->note[s] : "") == 0) return;
        // An emptied field is passed on as null, not as an empty string.
        str_set(note[0] ? note : nullptr, &t->note[s]);
        mark_modified();
        redraw_request_days(t->begin[s], 0, table == TABLE_REQUESTS ? current_row_person() : nullptr, s, 1);
        // draw_item formats each row afresh from the table, so repainting the list is enough to
        // show the new note, and the rows need no refill.
        win_rec *list = get_item(w, RQ_LIST);
        char text[300];
        format_request_item(table, t, s, text, sizeof text);
        for (int k = 0; k < list_count(list); k++)
            if ((int)list_get_data(list, k) == s) invalidate_rect(list, nullptr, 0);
        return;
    }
    if (index != -2) t->selected = (int8_t)index;
    request_sel[table] = t->selected;
    // The range tests come first so that begin is never read at -1 or past the end. A free slot
    // also counts as no selection.
    int has = t->selected >= 0 && t->selected < MAX_REQUESTS && t->begin[t->selected];
    for (int id : {RQ_NOTE, RQ_DAYS, RQ_BEGIN}) enable_dlg_item(w, id, has);
    char now[NOTE_MAX + 2] = "";
    get_dlg_item_text(w, RQ_NOTE, now, sizeof now);
    const char *want = has && t->note[t->selected] ? t->note[t->selected] : "";
    // The field is written only when its text differs, since setting the text of an edit field
    // resets the caret. The raised counter stops this write from starting the note timer.
    if (strcmp(now, want) != 0) {
        updating[table]++;
        set_dlg_item_text(w, RQ_NOTE, want);
        updating[table]--;
    }
    // The check mark on this button shows the kind of the selected holiday, so it changes with the
    // selection.
    if (table == TABLE_HOLIDAYS) invalidate_rect(get_item(w, RQ_COLOR), nullptr, 0);
}

void requests_changed(int table) {
    fill_requests_list(table);
    if (table == TABLE_REQUESTS) refresh_all_views();
}

// ============================================================================
// Drawing
// ============================================================================

static void draw_item(win_rec *w, const draw_item_rec *di) {
    int table = table_of(w);
    request_block_rec *t = request_table(table);
    // The item data is the slot number that fill_requests_list attached to the row.
    int slot = (int)di->item_data;
    if (!t || slot < 0 || slot >= MAX_REQUESTS) return;
    char shown[320], text[300];
    format_request_item(table, t, slot, text, sizeof text);
    snprintf(shown, sizeof shown, "    %s", text);
    draw_list_item(di, shown, 0, is_enabled(di->control) ? 15 : 7, LI_MODE_FILL_SELECTED, 0, nullptr);
    // A holiday's chip has colour 3 when its kind is HK_HOLIDAY and 7 otherwise. A request's kind
    // is taken modulo 5 to stay within the five request colours.
    int chip = table == TABLE_HOLIDAYS ? (t->kind[slot] == HK_HOLIDAY ? 3 : 7)
                                       : request_kind_colors[t->kind[slot] % 5];
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    // The chip is painted after the text, over the four leading blanks, so the indent here and in
    // fill_requests_list must stay wide enough for it.
    fill_rect(r.left + 3, r.top + 3, r.left + 13, r.bottom - 3, chip);
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
}

// colour is the drawing colour of the sign or letter, but for SB_CHECK it also says whether the
// tick is drawn: 0 leaves the box empty. A disabled button uses 7 instead.
void draw_small_button(const draw_item_rec *di, int kind, int colour) {
    item_draw_rec d;
    if (!begin_item_draw(di, &d)) return;
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    int disabled = (di->state & STATE_DISABLED) != 0;
    int code = disabled ? 7 : colour;
    fill_rect(r.left, r.top, r.right, r.bottom, 32);
    draw_rect_outline(r.left, r.top, r.right, r.bottom, 7);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    switch (kind) {
    case SB_PLUS:
        fill_rect(cx - 5, cy - 1, cx + 6, cy + 2, code);
        fill_rect(cx - 1, cy - 5, cx + 2, cy + 6, code);
        break;
    case SB_MINUS:
        fill_rect(cx - 5, cy - 1, cx + 6, cy + 2, code);
        break;
    case SB_SWATCH: {
        // Four quarters in the request colours 0-3; the fifth, by Ctrl.
        int w = (r.right - r.left) / 2, h = (r.bottom - r.top) / 2;
        // k % 2 gives the column and k / 2 the row, so 1 is upper right and 2 lower left.
        // color_clicked turns a click into a colour by the same layout, so the two must change
        // together.
        for (int k = 0; k < 4; k++) {
            int x = r.left + 1 + (k % 2) * w, y = r.top + 1 + (k / 2) * h;
            fill_rect(x, y, x + w - 1, y + h - 1, disabled ? 7 : request_kind_colors[k]);
        }
        // The current colour's quarter gets an outline. Colour 4 has no quarter, so nothing is
        // outlined for it.
        if (settings.request_color < 5) {
            int k = settings.request_color;
            int x = r.left + 1 + (k % 2) * w, y = r.top + 1 + (k / 2) * h;
            if (k < 4) draw_rect_outline(x, y, x + w - 1, y + h - 1, 15);
        }
        break;
    }
    case SB_CHECK:
        draw_rect_outline(cx - 6, cy - 6, cx + 6, cy + 6, code);
        if (colour) {
            draw_line(cx - 4, cy, cx - 1, cy + 3, 15);
            draw_line(cx - 1, cy + 3, cx + 5, cy - 4, 15);
        }
        break;
    case SB_LETTER: {
        // The button's own text, one letter, centred.
        char text[8] = "";
        if (di->control) get_window_text(di->control, text, sizeof text);
        int n = text[0] ? 1 : 0;
        if (!n) break;
        int w = text_width(text, n);
        set_text_colors(code, -2);
        draw_text(text, cx - w / 2, cy + last_text_h / 2 - 1, n);
        break;
    }
    }
    end_item_draw(&d);
}

static void draw_button(win_rec *w, const draw_item_rec *di) {
    int table = table_of(w);
    request_block_rec *t = request_table(table);
    switch (di->ctl_id) {
    case RQ_ADD:
        draw_small_button(di, SB_PLUS,
                          table == TABLE_HOLIDAYS ? 15 : request_kind_colors[settings.request_color % 5]);
        break;
    case RQ_REMOVE:
        draw_small_button(di, SB_MINUS, 15);
        break;
    case RQ_COLOR:
        if (table == TABLE_HOLIDAYS) {
            // The result is 1 or 0 and serves as the colour argument, which switches the tick on
            // or off.
            int on = t && t->selected >= 0 && t->begin[t->selected] && t->kind[t->selected] == HK_HOLIDAY;
            draw_small_button(di, SB_CHECK, on);
        } else
            draw_small_button(di, SB_SWATCH, 15);
        break;
    }
}

// ============================================================================
// Edits
// ============================================================================

// Repaints after a move of the selected slot's days.
static void slot_moved(int table, request_block_rec *t, int old_first, int old_len) {
    staff_rec *s = table == TABLE_REQUESTS ? current_row_person() : nullptr;
    // Reset before the repaint, because the person's requests have moved; repaint_holiday does the
    // same for every person.
    if (s) s->clinic_cache_count = -1;
    // The old range goes along so that days the slot has left are repainted too. Holidays force
    // the repaint, while a moved request is redrawn only when requests are shown on the schedule.
    redraw_request_days(old_first, old_len, s, t->selected, table == TABLE_HOLIDAYS);
    mark_modified();
}

// A line click on a scroll bar: 1066 adds (up) or removes (down) days,
// 1067 moves the first day earlier (left) or later (right).
static void spin_slot(win_rec *w, int bar, int code) {
    int table = table_of(w);
    request_block_rec *t = request_table(table);
    if (!t || t->selected < 0 || !t->begin[t->selected]) return;
    // Releasing the arrow starts the next press at a step of one day again.
    if (code == SCROLL_ENDSCROLL) {
        step_counter = 0;
        return;
    }
    if (code != SCROLL_LINEUP && code != SCROLL_LINEDOWN) return;
    int s = t->selected, step = scroll_step(&step_counter);
    int old_first = t->begin[s], old_len = t->length[s];
    int dir = code == SCROLL_LINEUP ? 1 : -1;
    if (bar == RQ_DAYS) {
        int len = t->length[s] + dir * step;
        // The length stays at least 1 and the last day within the schedule. With a first day of
        // 100, a schedule ending on day 110 and a new length of 13, the slot would end on 112, so
        // the length becomes 11.
        if (len < 1) len = 1;
        if (t->begin[s] + len - 1 > sched_last_jd) len = sched_last_jd - t->begin[s] + 1;
        t->length[s] = len;
    } else {
        int first = t->begin[s] + (code == SCROLL_LINEUP ? -step : step);
        if (first < sched_first_jd) first = sched_first_jd;
        // A move keeps the length and stops at the schedule's end: 5 days moved to start on 108
        // would end on 112, so with a last day of 110 they start on 106.
        if (first + t->length[s] - 1 > sched_last_jd) first = sched_last_jd - t->length[s] + 1;
        t->begin[s] = first;
        // A new first day can change the slot's place in the order. From here on the code reads
        // t->selected instead of s, which relies on the sort keeping the selection on the moved
        // slot.
        sort_requests(t);
    }
    // At a limit nothing has changed, so there is no repaint and the schedule is not marked
    // modified.
    if (t->begin[t->selected] == old_first && t->length[t->selected] == old_len) return;
    fill_requests_list(table);
    slot_moved(table, t, old_first, old_len);
}

// A holiday's new kind changes the tallies of the persons' cells and the
// holiday's marks: every cell in calendar view, its columns on call and
// shift pages, else the heading row.
static void repaint_holiday(const request_block_rec *t, int s) {
    if (!svc_rows || !cpg) return;
    // end is the day after the last one. On a page of 28 days from day 100, a holiday of 2 days
    // from 98 has end 100 and is skipped by the next test.
    int first = t->begin[s], end = first + (t->length[s] > 0 ? t->length[s] : 1);
    if (end <= cpg->jd || first >= cpg->jd + cpg->ndays) return;
    for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->clinic_cache_count = -1;
    if (calendar_view)
        redraw_all_cells();
    else if (call_page || shift_page) {
        // The holiday is cut to the page: one that began earlier starts at column 1, and one that
        // reaches the page's end or beyond stops at the last column.
        int c1 = first < cpg->jd ? 1 : day_to_column(first);
        int c2 = end >= cpg->jd + cpg->ndays ? page_col_count : day_to_column(end - 1);
        redraw_cells(c1, 0, c2, page_row_count);
    } else
        redraw_row(0);
}

// "C": the colour from where the swatch was clicked, then the selected
// request takes it; in the holidays box the holiday's kind toggles.
static void color_clicked(win_rec *w) {
    int table = table_of(w);
    request_block_rec *t = request_table(table);
    if (table == TABLE_REQUESTS) {
        win_rec *b = get_item(w, RQ_COLOR);
        // The click's own position is compared with the button's window rectangle to find the
        // quarter that was hit.
        point_rec p = last_message_point();
        rect_rec r;
        get_window_rect(b, &r);
        int right = p.x >= (r.left + r.right) / 2, lower = p.y >= (r.top + r.bottom) / 2;
        // The lower half adds 2 and the right half 1, so a click at lower right gives 3. Ctrl
        // gives 4 wherever the click lands.
        settings.request_color =
            (uint8_t)((key_modifiers() & KEY_MOD_CTRL) ? 4 : (lower ? 2 : 0) + (right ? 1 : 0));
        invalidate_rect(b, nullptr, 0);
        // The plus on the Add button is drawn in the current request colour, so it has to follow
        // the change.
        invalidate_rect(get_item(w, RQ_ADD), nullptr, 0);
        // The kind shows only where the page draws the person's requests.
        int shown = ((block_page || clinic_page) && !transposed_view) || svc_rows;
        if (shown && t && t->selected >= 0 && t->begin[t->selected])
            set_request_kind(table, t->selected, settings.request_color);
        return;
    }
    if (!t || t->selected < 0 || !t->begin[t->selected]) return;
    int s = t->selected;
    // Any kind other than HK_HOLIDAY turns into HK_HOLIDAY. The kind is written directly here, so
    // the modified mark and the repaints of list, button and schedule have to follow.
    t->kind[s] = t->kind[s] == HK_HOLIDAY ? HK_NO_TALLY : HK_HOLIDAY;
    mark_modified();
    invalidate_rect(get_item(w, RQ_LIST), nullptr, 0);
    invalidate_rect(get_item(w, RQ_COLOR), nullptr, 0);
    repaint_holiday(t, s);
}

static intptr_t requests_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    int table = table_of(w);
    switch (msg) {
    case MSG_INITDIALOG:
        // The box's handle is not stored yet, so table_of cannot identify it; the table comes from
        // the value given to create_dialog. The handle must be stored before fill_requests_list,
        // which looks the box up by it.
        table = (int)lparam;
        requests_hwnd[table] = w;
        dialog_layout_init(w, get_item(w, RQ_LIST), 13, box_min[table], box_pos(table), box_size(table), 0.65,
                           0.65);
        edit_limit_text(get_item(w, RQ_NOTE), NOTE_MAX);
        fill_requests_list(table);
        set_timer(w, TIMER_RESELECT + table, RESELECT_MS);
        return 1;
    case MSG_SIZE:
        dialog_layout_control(w, get_item(w, RQ_LIST), 13, box_min[table], box_pos(table), box_size(table));
        dialog_layout(w, get_item(w, RQ_NOTE), 4);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, box_pos(table));
        return 1;
    case MSG_CLOSE:
        close_requests_box(table);
        return 1;
    case MSG_TIMER:
        // The timer is stopped before its work is done, so each one runs once per start.
        kill_timer(w, (unsigned)wparam);
        if (wparam == (uintptr_t)(TIMER_NOTE + table)) select_request_slot(table, -3);
        if (wparam == (uintptr_t)(TIMER_RESELECT + table)) select_request_slot(table, -2);
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id == RQ_LIST)
            draw_item(w, di);
        else
            draw_button(w, di);
        return 1;
    }
    case MSG_VSCROLL:
    case MSG_HSCROLL:
        spin_slot(w, msg == MSG_VSCROLL ? RQ_DAYS : RQ_BEGIN, (int)(wparam & 0xffff));
        return 1;
    case MSG_COMMAND: {
        // The low word of wparam is the control's id and the high word its notification code.
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == RQ_ADD) {
            // With Ctrl the Add button converts the requests of all staff, in whichever box it is
            // pressed.
            if (key_modifiers() & KEY_MOD_CTRL)
                convert_requests_to_vac();
            else
                add_request(table, 0);
            set_focus(get_item(w, RQ_NOTE));
        } else if (id == RQ_REMOVE) {
            remove_requests(table, REMOVE_SELECTED);
        } else if (id == RQ_COLOR) {
            color_clicked(w);
        } else if (id == RQ_LIST && code == LIST_SELCHANGE) {
            win_rec *list = get_item(w, RQ_LIST);
            int k = list_get_sel(list);
            if (k >= 0) select_request_slot(table, (int)list_get_data(list, k));
            set_focus(get_item(w, RQ_NOTE));
        } else if (id == RQ_NOTE && code == EDIT_CHANGE && !updating[table]) {
            // Each keystroke sets the same timer again, which restarts the wait, so the note is
            // stored only after a pause in typing.
            set_timer(w, TIMER_NOTE + table, NOTE_STORE_MS);
        } else if (id == RQ_NOTE && code == EDIT_KILLFOCUS) {
            // The pending timer is dropped because the note is stored right now; left running, it
            // would later act on whichever slot is selected by then.
            kill_timer(w, TIMER_NOTE + table);
            select_request_slot(table, -3);
        } else
            return 0;
        return 1;
    }
    }
    return 0;
}

// Refills the box of an edited table.
static void refill(int table) {
    fill_requests_list(table);
}

// Opens a box (or focuses the one open) with the given selection.
static void open_table_box(int table) {
    requests_box_refill = refill;
    if (requests_hwnd[table]) {
        // A box that is already open is refilled before it gets the focus, so it shows the current
        // person and selection.
        fill_requests_list(table);
        set_focus(requests_hwnd[table]);
        return;
    }
    win_rec *w = create_dialog("DZOFF", main_hwnd, requests_proc, table);
    // When the dialog cannot be created, the open flag in the settings is left as it was.
    if (!w) return;
    place_dialog(w, box_pos(table));
    show_window(w, SHOW_NORMAL);
    *box_open(table) = 1;
}

void show_requests_dialog() {
    open_table_box(TABLE_REQUESTS);
}

int show_holidays_dialog() {
    // A fresh opening drops the old selection, which lets fill_requests_list pick the holiday at
    // the cursor's day. An open box keeps its selection.
    if (!requests_hwnd[TABLE_HOLIDAYS]) holiday_tab.selected = -1;
    open_table_box(TABLE_HOLIDAYS);
    return 1;
}

// Works for a closed box too: it then only clears the handle and the open flag.
void close_requests_box(int table) {
    win_rec *w = requests_hwnd[table];
    if (w) {
        // The hotspots belong to the window, so they are removed while it still exists.
        remove_hotspots(w, nullptr);
        destroy_window(w);
    }
    // Cleared only after destroy_window, so that messages arriving during the destruction still
    // find the right table through table_of.
    requests_hwnd[table] = nullptr;
    *box_open(table) = 0;
}

void close_holidays_dialog() {
    close_requests_box(TABLE_HOLIDAYS);
}
