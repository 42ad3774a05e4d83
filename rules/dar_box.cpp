// The day-after rules box. See dar_box.h.
//
// The list's rows are the page's lines (at most 260); its day columns sit
// at the right edge, 7 for the should-not list (days 0-6) and 8 for the
// should list (days 0-7). A click toggles the day under the mouse; with
// Shift held it toggles that day on every row.
#include "rules/dar_box.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/master_service.h"
#include "model/objects.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/rule_writer_state.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/queue.h"
#include "rules/day_after.h"
#include "rules/list_item.h"
#include "shell/box_common.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "model/change_hooks.h"

win_rec *dar_hwnd;
unsigned char dar_mode;

enum { DAR_ROWS = DAY_AFTER_LEN - 1, DAR_PICK = MSG_USER + 3, PICK_SHIFT = 1, PICK_CTRL = 2, PICK_ALT = 4 };

service_rec *dar_line() {
    if (!(call_page || shift_page) || person_view) return nullptr;
    // The cursor row's record, row 1 while the cursor is on no row.
    select_row(cursor_row >= 1 ? cursor_row : 1);
    if (!cur_row) return nullptr;
    service_rec *l = (service_rec *)find_obj(OBJ_LINE, cur_row->id);
    if (l != (service_rec *)cur_row || master_service_of(l)) return nullptr;
    return l;
}

static int day_columns(int mode) {
    return mode ? 8 : 7;
}

// The mode's list of the line: ids and their day bits.
static void mode_lists(service_rec *line, int mode, int16_t **ids, int16_t **bits) {
    *ids = mode ? line->day_after.daoi : line->day_after.daid;
    *bits = mode ? line->day_after.daon : line->day_after.dadz;
}

static int entry_bits(service_rec *line, const service_rec *other, int mode) {
    int16_t *ids, *bits;
    mode_lists(line, mode, &ids, &bits);
    for (int k = 0; k < DAR_ROWS && ids[k]; k++)
        if (ids[k] == other->id) return bits[k];
    return 0;
}

int dar_toggle(service_rec *line, service_rec *other, int day, int mode) {
    if (!line || !other || day < 0 || day >= day_columns(mode)) return -1;
    if (other == line && day == 0) return -1;
    int16_t *ids, *bits;
    mode_lists(line, mode, &ids, &bits);
    int k = 0;
    while (k < DAR_ROWS && ids[k] && ids[k] != other->id) k++;
    if (k >= DAR_ROWS) return -1;
    if (!ids[k]) {
        ids[k] = (int16_t)other->id;
        bits[k] = 0;
        if (k + 1 < DAY_AFTER_LEN) ids[k + 1] = 0;
    }
    bits[k] = (int16_t)(bits[k] ^ (1 << day));
    int now = bits[k];
    if (!now) { // no day left: the entry goes, the later ones move up
        for (int j = k; j < DAR_ROWS; j++) {
            ids[j] = ids[j + 1];
            bits[j] = bits[j + 1];
        }
        ids[DAR_ROWS] = bits[DAR_ROWS] = 0;
    }
    mark_modified();
    return now;
}

// Whether the Rule Writer was opened from the box: closing the box closes it.
static unsigned char writer_from_box;

static void open_writer(int rule) {
    writer_open_on_rule(rule);
    writer_from_box = 1;
}

void rebuild_links_later(int ms) {
    // The links are read fresh even when the timer is stopped by another
    // deferred action; the timer brings the repaint. Without a main window
    // no timer can run: the links are rebuilt now.
    mark_day_links_stale();
    if (!main_hwnd || !timer_start(TIMER_DAY_LINKS, ms)) rebuild_links_now();
}

void rebuild_links_now() {
    refresh_day_links(); // a read since the change may have rebuilt them
    if (person_view || class_view) return;
    full_redraw();
    refresh_all_views();
}

// The cell that edit_day_after_rule last opened, for toggle_any_line_rule.
static struct { int line_id, line_unid, other_id, other_unid, bit, mode; } last_edit;

int edit_day_after_rule(service_rec *line, service_rec *other, int day_bit, int mode) {
    if (!line || !other || day_bit <= 0) return 0;
    last_edit = {line->id, (int16_t)line->unid, other->id, (int16_t)other->unid, day_bit, mode ? 1 : 0};
    int rule = find_day_after_rule(line, other, day_bit, mode ? 1 : 0);
    if (!rule) {
        day_after_rec &da = line->day_after;
        int k = 0;
        while (k < ADDON_RULES && da.addon_line[k] != 0) k++;
        if (k >= ADDON_RULES) return 0; // no free entry
        rule = writer_new_addon_rule();
        if (!rule) return 0;
        da.addon_line[k] = (int16_t)other->unid;
        da.addon_rule[k] = (int16_t)rule;
        da.daor[k] = (uint8_t)day_bit;
        da.addon_flags[k] = mode ? 1 : 0;
        if (k + 1 < ADDON_RULES) da.addon_line[k + 1] = 0;
        mark_modified();
    }
    open_writer(rule);
    return rule;
}

// The line with the id, when it is still the line of that unique id.
static service_rec *same_line(int id, int unid) {
    auto *l = (service_rec *)find_obj(OBJ_LINE, id);
    return l && (int16_t)l->unid == unid ? l : nullptr;
}

int toggle_any_line_rule() {
    service_rec *line = same_line(last_edit.line_id, last_edit.line_unid);
    if (!line || !same_line(last_edit.other_id, last_edit.other_unid)) return 0;
    day_after_rec &da = line->day_after;
    for (int k = 0; k < ADDON_RULES && da.addon_line[k] != 0; k++) {
        if (da.daor[k] != last_edit.bit || da.addon_flags[k] != last_edit.mode) continue;
        if (da.addon_line[k] != last_edit.other_unid && da.addon_line[k] != -1) continue;
        da.addon_line[k] = (int16_t)(da.addon_line[k] == -1 ? last_edit.other_unid : -1);
        mark_modified();
        if (dar_hwnd) invalidate_rect(get_item(dar_hwnd, DAR_LIST), nullptr, 0);
        return da.addon_line[k];
    }
    return 0;
}

int dar_confirm_clear(service_rec *line, service_rec *other, int day, int mode) {
    if (!line || !other || day < 0 || day > 7) return 1;
    int bit = 1 << day;
    if (!(entry_bits(line, other, mode) & bit)) return 1; // a set, not a clear
    int rule = find_day_after_rule(line, other, bit, mode ? 1 : 0);
    if (!rule) return 1;
    open_writer(rule);
    // An any-line rule that other lines' days use stays; only the day goes.
    if (find_day_after_rule(line, nullptr, bit, mode ? 1 : 0) == rule &&
        any_line_entry_shared(line, (int16_t)other->unid, bit, mode ? 1 : 0) == 1)
        return 1;
    if (!ask_yes_no("Clear the rule and its add-on rule?")) return cancelled ? -1 : 0;
    remove_day_after_rule(line, (int16_t)other->unid, bit, mode ? 1 : 0);
    writer_close();
    writer_from_box = 0;
    return 1;
}

void clear_day_after_lists(service_rec *line) {
    if (!line) return;
    day_after_rec &da = line->day_after;
    memset(da.daid, 0, sizeof da.daid);
    memset(da.dadz, 0, sizeof da.dadz);
    memset(da.daoi, 0, sizeof da.daoi);
    memset(da.daon, 0, sizeof da.daon);
    mark_modified();
    rebuild_links_later(1000);
}

void spread_over_link_group(service_rec *line) {
    if (!line) return;
    // The group fields are kept apart from the records and rebuilt only
    // with the links, which now wait for their timer: made fresh here so
    // that a group changed since (or a table left from another document)
    // does not decide whose list is spread.
    link_service_groups();
    if (link_position(line) == 0) return;
    service_rec *first = link_first(line);
    if (!first) return;
    auto member = [&](int id) {
        for (service_rec *m = first; m; m = link_next(m))
            if (m->id == id) return 1;
        return 0;
    };
    day_after_rec &da = line->day_after;
    int self = 0;
    for (int k = 0; k < DAR_ROWS && da.daid[k]; k++)
        if (da.daid[k] == line->id) self = da.dadz[k];
    // The list without the group's members, then the whole group with the
    // line's own bits, at the place of the first member's entry.
    int16_t ids[DAY_AFTER_LEN] = {}, bits[DAY_AFTER_LEN] = {};
    int n = 0, placed = 0;
    for (int k = 0; k < DAR_ROWS && da.daid[k] && n < DAR_ROWS; k++) {
        if (!member(da.daid[k])) {
            ids[n] = da.daid[k];
            bits[n++] = da.dadz[k];
        } else if (!placed) {
            placed = 1;
            for (service_rec *m = first; m && self && n < DAR_ROWS; m = link_next(m)) {
                ids[n] = (int16_t)m->id;
                bits[n++] = (int16_t)self;
            }
        }
    }
    for (service_rec *m = first; m; m = link_next(m)) {
        memcpy(m->day_after.daid, ids, sizeof ids);
        memcpy(m->day_after.dadz, bits, sizeof bits);
    }
    mark_modified();
}

int dar_refresh() {
    win_rec *w = dar_hwnd;
    if (!w) return 0;
    service_rec *line = dar_line();
    win_rec *l = get_item(w, DAR_LIST);
    list_reset(l);
    check_radio_button(w, DAR_OFF, DAR_ON, dar_mode ? DAR_ON : DAR_OFF);
    char t[NAME_SIZE + 64];
    const char *name = person_view || class_view ? "..." : line ? line->name : "...";
    snprintf(t, sizeof t, "Days/shifts a person should %swork when on %s...", dar_mode ? "" : "not ", name);
    set_dlg_item_text(w, DAR_TEXT, t);
    for (int id : {DAR_LIST, DAR_BY_WEEK}) enable_dlg_item(w, id, line != nullptr);
    if (!line) {
        set_window_text(w, "Day-after rules");
        return 1;
    }
    snprintf(t, sizeof t, "Rules for %s", name);
    set_window_text(w, t);
    check_dlg_button(w, DAR_BY_WEEK, line->day_after.dawk ? CHECK_ON : CHECK_OFF);
    // The page's lines in the order the page shows them, whether or not a
    // painter has listed them since the lines last changed.
    static obj_rec *rows[ROW_LIST_MAX + 1];
    build_row_list(rows, cpg ? cpg->kind_field : PAGE_CALL);
    for (int i = 0; i < ROW_LIST_MAX && rows[i] && i < DAR_ROWS; i++)
        list_set_data(l, list_add(l, rows[i]->name), rows[i]->id);
    return 1;
}

int dar_item_code(int row) {
    win_rec *l = dar_hwnd ? get_item(dar_hwnd, DAR_LIST) : nullptr;
    if (!l || row < 0 || row >= list_count(l)) return 0;
    return (int)list_get_data(l, row);
}

service_rec *dar_nth_service(int n) {
    int id = dar_item_code(n);
    return id ? (service_rec *)find_obj(OBJ_LINE, id) : nullptr;
}

// Where a row's day columns end: the row's right edge, or the list's
// client area's where a scroll bar takes part of the row.
static int columns_right(win_rec *l, const rect_rec &row) {
    rect_rec client;
    if (get_client_rect(l, &client) && client.right > row.left && client.right < row.right)
        return client.right;
    return row.right;
}

// The day column under the mouse in a row, -1 outside the columns.
static int day_at_mouse(win_rec *l, int row) {
    rect_rec r;
    if (row < 0 || list_item_rect(l, row, &r) <= 0) return -1;
    point_rec p = cursor_pos();
    screen_to_client(l, &p);
    int cols = day_columns(dar_mode), from_right = (columns_right(l, r) - 1 - p.x) / DAR_COL_WIDTH;
    return from_right < cols ? cols - 1 - from_right : -1;
}

// A row's day marks, "X" for a day that is set and "-" for one that is
// not, each in the column a click on it toggles.
static void draw_day_marks(const draw_item_rec *di, int bits) {
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    int cols = day_columns(dar_mode), right = columns_right(di->control, di->rect);
    int w = 0, h = 0;
    dc_text_extent(dc, "X", 1, &w, &h);
    int y = di->rect.top + (di->rect.bottom - di->rect.top - h) / 2;
    dc_set_bk_mode(dc, BK_TRANSPARENT);
    dc_set_text_align(dc, TEXT_ALIGN_CENTER | TEXT_ALIGN_TOP);
    for (int d = 0; d < cols; d++) {
        int set = (bits >> d) & 1;
        dc_set_text_color(dc, set ? rgb_color(0, 0, 0) : rgb_color(128, 128, 128));
        dc_text_out(dc, right - (cols - d) * DAR_COL_WIDTH + DAR_COL_WIDTH / 2, y, set ? "X" : "-", 1);
    }
    dc_release_window(dc);
}

static void click_day(win_rec *w, int row, int day, int keys) {
    service_rec *line = dar_line();
    win_rec *l = get_item(w, DAR_LIST);
    if (!line) return;
    if ((keys & (PICK_CTRL | PICK_ALT)) == (PICK_CTRL | PICK_ALT)) {
        clear_day_after_lists(line);
    } else if (day >= 0) {
        for (int i = 0; i < list_count(l); i++) {
            if (!(keys & PICK_SHIFT) && i != row) continue;
            service_rec *other = dar_nth_service(i);
            if (!other) continue;
            if (keys & PICK_CTRL) {
                // The cell's add-on rule; the day is set, never cleared.
                edit_day_after_rule(line, other, 1 << day, dar_mode);
                if (entry_bits(line, other, dar_mode) & (1 << day)) continue;
            } else {
                int go = dar_confirm_clear(line, other, day, dar_mode);
                if (go < 0) break;
                if (!go) continue;
            }
            dar_toggle(line, other, day, dar_mode);
        }
        if (!dar_mode) {
            spread_over_link_group(line);
            rebuild_links_later(1000);
        }
    } else {
        return;
    }
    invalidate_rect(l, nullptr, 0);
    full_redraw();
}

static intptr_t dar_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        dar_hwnd = w;
        place_dialog(w, settings.dar_pos);
        dar_refresh();
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.dar_pos);
        return 1;
    case MSG_CLOSE:
        close_dar_dialog();
        return 1;
    case DAR_PICK:
        click_day(w, list_get_sel(get_item(w, DAR_LIST)), (int)(intptr_t)wparam, (int)lparam);
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id != DAR_LIST) return 0;
        service_rec *line = dar_line(), *other = dar_nth_service((int)di->item_id);
        draw_list_item(di, other ? other->name : "??", 0, -1, 0, 0, nullptr);
        if (di->action & DRAW_ENTIRE)
            draw_day_marks(di, line && other ? entry_bits(line, other, dar_mode) : 0);
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == DAR_LIST && code == LIST_SELCHANGE) {
            win_rec *l = get_item(w, DAR_LIST);
            int day = day_at_mouse(l, list_get_sel(l));
            int keys = ((key_state(VKEY_SHIFT) & 0x8000) ? PICK_SHIFT : 0) |
                       ((key_state(VKEY_CONTROL) & 0x8000) ? PICK_CTRL : 0) |
                       ((key_state(VKEY_MENU) & 0x8000) ? PICK_ALT : 0);
            post_message(w, DAR_PICK, (uintptr_t)day, keys);
            return 1;
        }
        if (id == DAR_OFF || id == DAR_ON) {
            dar_mode = id == DAR_ON;
            dar_refresh();
            return 1;
        }
        if (id == DAR_BY_WEEK) {
            if (service_rec *line = dar_line()) {
                line->day_after.dawk = is_dlg_button_checked(w, DAR_BY_WEEK) ? 1 : 0;
                mark_modified();
                rebuild_links_later(100);
            }
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void show_dar_dialog() {
    open_box_once(&dar_hwnd, "DAR", nullptr, dar_proc, &settings.dar_open);
}

void close_dar_dialog() {
    close_box(&dar_hwnd, &settings.dar_open);
    if (writer_from_box) writer_close();
    writer_from_box = 0;
}

void dar_writer_closed() {
    writer_from_box = 0;
    if (dar_hwnd) invalidate_rect(get_item(dar_hwnd, DAR_LIST), nullptr, 0);
}

int dar_writer_flag() {
    return writer_from_box;
}
