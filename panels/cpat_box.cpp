// The pattern boxes. See cpat_box.h.
//
// Sections: 1. loading the patterns box and laying out its day buttons;
// 2. editing in the patterns box; 3. the pattern links box.
//
// The day buttons are made at run time, one per position of the pattern's
// cycle (ids 100 + position), under the weekday captions: the first in the
// column of the begin day's weekday, seven to a row, like a calendar.
#include "panels/cpat_box.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/patterns.h"
#include "model/records.h"
#include "model/remove.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/dialog_fills.h"
#include "panels/infobox.h"
#include "panels/refresh.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/list_columns.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/list_item.h"
#include "rules/rule_writer.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "tally/view_period.h"
#include "views/icon_button.h"
#include "views/redraw.h"

win_rec *cpat_hwnd;
win_rec *pattern_links_hwnd;

enum {
    RT_ADDON = 2, // the add-on rules' type in the Rule Writer
    CALL_TYPE_NO_PATTERN = 4,
    ALT_CODE = 17, // Alt adds this to the worker number: the marked codes
    BUTTONS_TOP_GAP = 2,
};

static int laid_weekday = -1, laid_count; // begin weekday and button count of the last layout

// The pattern shown, or null.
static pattern_rec *cur_pattern() {
    return cur_pattern_id > 0 ? (pattern_rec *)find_obj(OBJ_PATTERN, cur_pattern_id) : nullptr;
}

// A new pattern named after its id.
static pattern_rec *make_pattern() {
    if (!new_obj(OBJ_PATTERN, "patt")) return nullptr;
    pattern_rec *p = (pattern_rec *)found_obj;
    snprintf(p->name, sizeof p->name, "pattern %d", p->id);
    if (!p->begin) p->begin = cpg ? cpg->jd : sched_first_jd;
    return p;
}

// ============================================================================
// 1. Loading the box and laying out the day buttons
// ============================================================================

// A control's rectangle in the box's client coordinates.
static int item_rect(win_rec *dlg, int id, rect_rec *r) {
    win_rec *c = get_item(dlg, id);
    if (!c) return 0;
    *r = control_client_rect(dlg, c);
    return 1;
}

void layout_pattern_buttons(int repaint) {
    win_rec *w = cpat_hwnd;
    pattern_rec *p = cur_pattern();
    if (!w) return;
    int length = p ? p->length : 0;
    rect_rec sun, sat;
    if (!item_rect(w, CPB_CAPTION_FIRST, &sun) || !item_rect(w, CPB_CAPTION_FIRST + 6, &sat)) return;
    int caption_w = sun.right - sun.left;
    int left = sun.left - caption_w / 5;
    int size = (int)((sat.right - left) / 7.0 + 0.5);
    int top = sun.bottom + BUTTONS_TOP_GAP;
    unsigned char cal_was = calendar_view;
    calendar_view = 1;
    int first_col = p ? weekday(pattern_begin_for(p, p->begin)) : 0;
    calendar_view = cal_was;
    int move = first_col != laid_weekday;
    for (int pos = 0; pos < PATTERN_MAX_LEN; pos++) {
        win_rec *b = get_item(w, ICON_DAY_FIRST + pos);
        if (pos >= length) {
            if (b) destroy_window(b);
            continue;
        }
        int cell = first_col + pos;
        int x = left + (cell % 7) * size, y = top + (cell / 7) * size;
        if (!b) {
            create_control(CTL_BUTTON, ICON_DAY_FIRST + pos, "",
                           (uint32_t)CS_OWNERDRAW | (uint32_t)STYLE_VISIBLE, x, y, size, size, w);
        } else if (move) {
            move_window(b, x, y, size, size, 1);
        } else if (repaint) {
            invalidate_item(w, ICON_DAY_FIRST + pos);
        }
    }
    laid_weekday = first_col;
    laid_count = length;
    icon_first_col = first_col;
    // The box grows (or shrinks) to hold the rows of buttons.
    int rows_needed = (first_col + length + 6) / 7;
    int bottom = top + rows_needed * size + BUTTONS_TOP_GAP * 4;
    rect_rec cr, wr;
    if (get_client_rect(w, &cr) && get_window_rect(w, &wr) && cr.bottom != bottom)
        move_window(w, wr.left, wr.top, cr.right, bottom, 1); // the client's size, not the frame's
}

void reset_pattern_slots(int clear) {
    pattern_rec *p = cur_pattern();
    if (!p) return;
    if (clear) memset(p->slots, 0, sizeof p->slots);
    for (int pos = 0; pos < p->length && cpat_hwnd; pos++) invalidate_item(cpat_hwnd, ICON_DAY_FIRST + pos);
}

// The pattern the cursor row's line follows, 0 none.
static int cursor_row_pattern() {
    if (!cpg || cursor_row < 1 || !(call_page || shift_page)) return 0;
    select_row(cursor_row);
    const obj_rec *r = cur_row;
    if (!r || find_obj(OBJ_LINE, r->id) != r) return 0;
    const service_rec *l = (const service_rec *)r;
    if (l->call_type > PATTERN_CALL_BASE) return l->call_type - PATTERN_CALL_BASE;
    return shift_page ? l->shpa : 0;
}

// "Repeat to fill months": the view period's name made plural (the part
// after its first blank replaced by "s").
static void repeat_text(char *out, int size) {
    char name[40];
    str_copy_n(period_kind_text(), name, sizeof name - 1);
    char *blank = strchr(name, ' ');
    if (blank) *blank = 0;
    snprintf(out, size, "Repeat to fill %ss", name);
}

int cpat_refresh(int mode, int load) {
    win_rec *w = cpat_hwnd;
    if (!w) return 0;
    enable_children(w, cpg && !person_view);
    if (load) {
        int id = cursor_row_pattern();
        if (id && find_obj(OBJ_PATTERN, id)) cur_pattern_id = id;
    }
    pattern_rec *p = cur_pattern();
    if (cur_pattern_id == -1 || (!p && !first_obj(OBJ_PATTERN))) {
        // "+" asked for a new pattern, or there is none at all.
        p = make_pattern();
        mode = 1;
    }
    if (!p) p = (pattern_rec *)first_obj(OBJ_PATTERN);
    cur_pattern_id = p ? p->id : 0;
    if (!p) return 0;
    static const char *const letters = "SMTWTFS";
    for (int k = 0; k < 7; k++) {
        char t[2] = {letters[settings.monday_first ? (k + 1) % 7 : k], 0};
        set_text_if_changed(get_item(w, CPB_CAPTION_FIRST + k), t);
    }
    win_rec *names = get_item(w, CPB_NAMES);
    if (!(edit_hook_on && edit_item == CPB_NAMES)) {
        list_reset(names);
        for (obj_rec *o = first_obj(OBJ_PATTERN); o; o = o->next) {
            int k = list_add(names, o->name);
            list_set_data(names, k, o->id);
            if (o == p) list_set_sel(names, k);
        }
    }
    set_item_date(w, CPB_BEGIN, p->begin, 1, nullptr);
    list_set_sel(get_item(w, CPB_LENGTH), p->length - 1);
    list_set_sel(get_item(w, CPB_WORKER), (p->workers > 0 ? p->workers : 1) - 1);
    check_dlg_button(w, CPB_REPEAT, p->repeat ? CHECK_ON : CHECK_OFF);
    check_dlg_button(w, CPB_FIRST, p->first ? CHECK_ON : CHECK_OFF);
    check_dlg_button(w, CPB_HOLIDAY_RULE, p->htie > 0 ? CHECK_ON : CHECK_OFF);
    check_radio_button(w, CPB_RULE_WEEKEND, CPB_RULE_FRIMON,
                       p->htie == 2 || p->htie == -2 ? CPB_RULE_FRIMON : CPB_RULE_WEEKEND);
    enable_if_changed(get_item(w, CPB_RULE_WEEKEND), p->htie > 0);
    enable_if_changed(get_item(w, CPB_RULE_FRIMON), p->htie > 0);
    check_dlg_button(w, CPB_ON_ASSIGNMENT, p->bpcd ? CHECK_ON : CHECK_OFF);
    enable_if_changed(get_item(w, CPB_ON_ASSIGNMENT), p->length <= 7 && !p->repeat && !p->first);
    int begin_off = p->first || (p->bpcd && p->length < 7);
    enable_if_changed(get_item(w, CPB_BEGIN), !begin_off);
    enable_if_changed(get_item(w, CPB_BEGIN_SPIN), !begin_off);
    enable_if_changed(get_item(w, CPB_FIRST), !p->bpcd);
    char text[80];
    repeat_text(text, sizeof text);
    set_text_if_changed(get_item(w, CPB_REPEAT), text);
    int pos = 255;
    if (cpg && (call_page || shift_page)) pos = pattern_day_index(p, c2jd(cursor_col));
    int moved = pos != icon_cursor_pos;
    icon_pattern = p;
    icon_cursor_pos = pos;
    if (mode || moved || p->length != laid_count) layout_pattern_buttons(1);
    return 0;
}

// ============================================================================
// 2. Editing in the box
// ============================================================================

// Repaints every row of the page linked to the pattern.
static void repaint_linked_rows(const pattern_rec *p) {
    if (!cpg) return;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    for (int n = 1; n <= rows; n++) {
        select_row(n);
        const obj_rec *r = cur_row;
        if (!r || find_obj(OBJ_LINE, r->id) != r) continue;
        if (row_pattern_id((const service_rec *)r, 1, 0) != p->id) continue;
        term_printf("Redraw:  %d  %d  %s\n", n, p->id, r->name);
        redraw_cells(0, n, page_col_count, n);
    }
    select_row(cursor_row);
}

// A click on a day button.
static void click_day(int pos) {
    pattern_rec *p = cur_pattern();
    if (!p || pos >= p->length) return;
    if (key_state(VKEY_CONTROL) & 0x8000) {
        if (!p->slots[pos]) {
            msg_ok("You can't add conditions to a position that isn't assigned a color/worker #.");
            return;
        }
        if (!p->rule_slots[pos]) term_printf("add add-on rule...\n");
        open_rule_writer_type(p->rule_slots[pos], RT_ADDON);
        return;
    }
    int code = (p->workers > 0 ? p->workers : 1) + ((key_state(VKEY_MENU) & 0x8000) ? ALT_CODE : 0);
    int old = p->slots[pos];
    p->slots[pos] = (uint8_t)(old == code ? 0 : code);
    lists_changed = 1;
    invalidate_item(cpat_hwnd, ICON_DAY_FIRST + pos);
    if (old == SLOT_UNSTAFFED || p->slots[pos] == SLOT_UNSTAFFED) repaint_linked_rows(p);
}

// The only pattern cannot go; others go after the removal question, and
// lines that followed it follow none.
static void delete_pattern() {
    pattern_rec *p = cur_pattern();
    if (!p) return;
    if (first_obj(OBJ_PATTERN) == p && !p->next) {
        msg_ok("You cannot delete the only pattern.");
        return;
    }
    int id = p->id;
    memset(p->slots, 0, sizeof p->slots);
    if (!remove_list_entry(OBJ_PATTERN, id)) return;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        if (l->call_type == PATTERN_CALL_BASE + id) l->call_type = CALL_TYPE_NO_PATTERN;
        if (l->shpa == id) l->shpa = 0;
    }
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *s = (service_rec *)o;
        if (s->call_type == PATTERN_CALL_BASE + id) s->call_type = CALL_TYPE_NO_PATTERN;
    }
    cur_pattern_id = 0;
    cpat_refresh(1, 0);
    if (cpg && cpg->kind_field == PAGE_CALL) update_infobox(-100, nullptr);
}

// The name typed into the pattern combo renames the pattern shown (an
// empty name or another pattern's name is not taken).
static void rename_pattern(win_rec *w) {
    pattern_rec *p = cur_pattern();
    char text[NAME_SIZE] = "";
    if (!p || get_dlg_item_text(w, CPB_NAMES, text, sizeof text) <= 0) return;
    if (!strcmp(text, p->name)) return;
    for (obj_rec *o = first_obj(OBJ_PATTERN); o; o = o->next)
        if (!strcmp(o->name, text)) return;
    str_copy_n(text, p->name, NAME_SIZE - 1);
    lists_changed = 1;
    cpat_refresh(0, 0);
}

static intptr_t cpat_dlg_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        cpat_hwnd = w;
        laid_weekday = -1;
        laid_count = 0;
        place_dialog(w, settings.cpat_pos);
        fill_number_combo(w, CPB_LENGTH, 1, PATTERN_MAX_LEN, 1, "%d days");
        {
            win_rec *wk = get_item(w, CPB_WORKER);
            for (int k = 1; k <= SLOT_UNSTAFFED; k++) {
                char t[16];
                snprintf(t, sizeof t, "%d", k);
                list_add(wk, t);
            }
        }
        set_item_tip(w, ICON_PLUS, "New pattern", nullptr);
        set_item_tip(w, ICON_MINUS, "Delete pattern", nullptr);
        set_item_tip(w, ICON_CROSS, "Clear pattern", nullptr);
        cpat_refresh(1, 1);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.cpat_pos);
        return 1;
    case MSG_CLOSE:
        close_cpat();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lparam;
        return draw_icon_button((int)di->ctl_id, di);
    }
    case MSG_VSCROLL: {
        pattern_rec *p = cur_pattern();
        int code = (int)(wparam & 0xffff);
        if (!p || (code != SCROLL_LINEUP && code != SCROLL_LINEDOWN)) return 1;
        // Kept within the schedule's days: a begin outside them (from
        // another year) comes back to the nearest end.
        int day = p->begin;
        spin_item_value(w, &day, code == SCROLL_LINEUP ? -1 : 1, 0, sched_first_jd, sched_last_jd, nullptr);
        p->begin = day;
        set_item_date(w, CPB_BEGIN, p->begin, 1, nullptr);
        laid_weekday = -1;
        cpat_refresh(1, 0);
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), note = (int)(wparam >> 16);
        pattern_rec *p = cur_pattern();
        if (id >= ICON_DAY_FIRST && id <= ICON_DAY_LAST) {
            click_day(id - ICON_DAY_FIRST);
            return 1;
        }
        switch (id) {
        case CPB_LENGTH:
            if (note == COMBO_SELCHANGE && p) {
                p->length = (uint8_t)(list_get_sel(get_item(w, CPB_LENGTH)) + 1);
                cpat_refresh(1, 0);
                p->workers = (int8_t)(list_get_sel(get_item(w, CPB_WORKER)) + 1);
            }
            return 1;
        case CPB_WORKER:
            if (note == COMBO_SELCHANGE && p)
                p->workers = (int8_t)(list_get_sel(get_item(w, CPB_WORKER)) + 1);
            return 1;
        case CPB_REPEAT:
            if (p) p->repeat = !p->repeat;
            cpat_refresh(0, 0);
            return 1;
        case CPB_HOLIDAY_RULE:
            if (p) p->htie = (int8_t)(p->htie == 0 ? 1 : -p->htie);
            cpat_refresh(0, 0);
            return 1;
        case CPB_RULE_WEEKEND:
        case CPB_RULE_FRIMON:
            if (p) p->htie = (int8_t)(p->htie == 1 ? 2 : 1);
            cpat_refresh(0, 0);
            return 1;
        case CPB_FIRST:
            if (p) p->first = !p->first;
            laid_weekday = -1;
            cpat_refresh(1, 0);
            return 1;
        case CPB_ON_ASSIGNMENT:
            if (p) p->bpcd = !p->bpcd;
            cpat_refresh(1, 0);
            return 1;
        case ICON_PLUS:
            cur_pattern_id = -1;
            cpat_refresh(1, 0);
            return 1;
        case ICON_MINUS:
            delete_pattern();
            return 1;
        case ICON_CROSS:
            reset_pattern_slots(1);
            return 1;
        case CPB_NAMES:
            if (note == COMBO_SELCHANGE) {
                win_rec *c = get_item(w, CPB_NAMES);
                int k = list_get_sel(c);
                if (k >= 0) cur_pattern_id = (int)list_get_data(c, k);
                cpat_refresh(1, 0);
            } else if (note == COMBO_SETFOCUS) {
                // While the name is typed the edit hook is on: each change
                // renames the pattern, and refreshes leave the field alone.
                edit_hook(1);
                edit_item = CPB_NAMES;
            } else if (note == COMBO_EDITCHANGE) {
                // Only the user's typing tells this.
                if (!(edit_hook_on && edit_item == CPB_NAMES)) {
                    edit_hook(1);
                    edit_item = CPB_NAMES;
                }
                rename_pattern(w);
            } else if (note == COMBO_KILLFOCUS) {
                if (edit_hook_on && edit_item == CPB_NAMES) edit_hook(-1);
                cpat_refresh(0, 0);
            }
            return 1;
        case CPB_LINKS:
            show_pattern_links();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

int show_cpat() {
    return open_box_once(&cpat_hwnd, "CPAT", nullptr, cpat_dlg_proc, &settings.cpat_open);
}

void close_cpat() {
    remove_item_tips(cpat_hwnd);
    icon_pattern = nullptr;
    close_box(&cpat_hwnd, &settings.cpat_open);
}

// ============================================================================
// 3. The pattern links box
// ============================================================================

static unsigned char links_changing; // the box's own change refreshes the views

// The list's columns follow its names: every paint sums how much of its
// column each drawn name fills, and when the names are of a like length
// (the widest under 1.5 times the average) the columns are made as wide
// as lets the average name fill 85 to 88 percent of one. A box makes at
// most ten such changes, so a list never keeps resizing itself.
enum {
    LINKS_FIT_COMMAND = 21, // posted to the box: the new column width in lparam
    LINKS_FIT_LOW = 85,
    LINKS_FIT_HIGH = 88,
    LINKS_FIT_MAX = 10,
};
static struct {
    int sum, count, widest; // percents of the names drawn in this paint
    int last_item;          // the last item counted, -1 none
    int adjusts;            // changes made since the box opened
} links_fit = {0, 0, 0, -1, 0};

// The column width now: the list's own width while it has one column.
static int links_column_width(win_rec *list) {
    int w = list_get_column_width(list);
    if (w > 0) return w;
    rect_rec r;
    get_client_rect(list, &r);
    return r.right - r.left;
}

// An item was drawn filling pct percent of its column. After the list's
// last item the paint's names are weighed.
static void links_note_item(win_rec *box, win_rec *list, int item, int pct) {
    if (item <= links_fit.last_item) links_fit.sum = links_fit.count = links_fit.widest = 0;
    links_fit.last_item = item;
    links_fit.sum += pct;
    links_fit.count++;
    if (pct > links_fit.widest) links_fit.widest = pct;
    if (item != list_count(list) - 1) return;
    links_fit.last_item = -1;
    if (links_fit.adjusts >= LINKS_FIT_MAX || links_fit.count < 1) return;
    int avg = links_fit.sum / links_fit.count;
    if (avg < 1 || 2 * links_fit.widest >= 3 * avg) return;
    long width = links_column_width(list), to = width;
    if (avg < LINKS_FIT_LOW)
        to = width * avg / LINKS_FIT_LOW;
    else if (avg > LINKS_FIT_HIGH)
        to = width * avg / LINKS_FIT_HIGH;
    if (to < 16) to = 16;
    if (to == width) return;
    links_fit.adjusts++;
    // Not inside the paint: the new width repaints the list.
    post_message(box, MSG_COMMAND, LINKS_FIT_COMMAND, (intptr_t)to);
}

// The line of a row when it follows a pattern, else null.
static service_rec *pattern_line_of_row(int n) {
    select_row(n);
    obj_rec *r = cur_row;
    if (!r || find_obj(OBJ_LINE, r->id) != r) return nullptr;
    service_rec *l = (service_rec *)r;
    return row_pattern_id(l, 1, 0) ? l : nullptr;
}

int pattern_links_refresh() {
    win_rec *w = pattern_links_hwnd;
    if (!w) return 0;
    win_rec *list = get_item(w, PLB_LIST);
    if (links_changing) {
        invalidate_item(w, PLB_LIST);
        return 0;
    }
    service_rec *cur = cpg && cursor_row > 0 ? pattern_line_of_row(cursor_row) : nullptr;
    enable_children(w, cur != nullptr);
    list_reset(list);
    if (!cpg) return 0;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    for (int n = 1; n <= rows; n++) {
        select_row(n);
        if (cur_row) cur_row->mark = 0;
    }
    for (int n = 1; n <= rows; n++) {
        service_rec *l = pattern_line_of_row(n);
        if (!l) continue;
        int marked = l == cur;
        for (int k = 0; cur && k < MAX_PLNK && cur->plnk[k]; k++)
            if (cur->plnk[k] == l->id) marked = 1;
        l->mark = (uint8_t)marked;
        int k = list_add(list, l->name);
        list_set_data(list, k, (intptr_t)l);
    }
    select_row(cursor_row);
    return 0;
}

void pattern_links_click(int index) {
    win_rec *w = pattern_links_hwnd;
    if (!w) return;
    win_rec *list = get_item(w, PLB_LIST);
    if (key_modifiers() & KEY_MOD_CTRL) {
        if (ask_yes_no_cancel("Clear all pattern links?", nullptr, 0) == 1) {
            for (obj_rec *o = line_list; o; o = o->next)
                memset(((service_rec *)o)->plnk, 0, sizeof(int16_t) * (MAX_PLNK + 1));
            pattern_links_refresh();
        }
        return;
    }
    // A list emptied or refilled tells a selection of no item.
    if (index < 0 || index >= list_count(list)) return;
    service_rec *clicked = (service_rec *)list_get_data(list, index);
    if (!clicked) return;
    clicked->mark = !clicked->mark;
    memset(clicked->plnk, 0, sizeof clicked->plnk);
    int16_t ids[MAX_PLNK];
    int n = 0;
    for (int k = 0; k < list_count(list); k++) {
        service_rec *l = (service_rec *)list_get_data(list, k);
        if (l && l->mark && n < MAX_PLNK) ids[n++] = (int16_t)l->id;
    }
    for (int k = 0; k < list_count(list); k++) {
        service_rec *l = (service_rec *)list_get_data(list, k);
        if (!l || !l->mark) continue;
        int m = 0;
        memset(l->plnk, 0, sizeof l->plnk);
        for (int j = 0; j < n; j++)
            if (ids[j] != l->id) l->plnk[m++] = ids[j];
    }
    lists_changed = 1;
    links_changing = 1;
    refresh_all_views();
    links_changing = 0;
    invalidate_item(w, PLB_LIST);
    if (main_hwnd) set_focus(main_hwnd);
}

static intptr_t pattern_links_dlg_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        pattern_links_hwnd = w;
        links_fit = {0, 0, 0, -1, 0};
        set_window_text(w, "Pattern links");
        place_dialog(w, settings.pool_link_pos);
        pattern_links_refresh();
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.pool_link_pos);
        return 1;
    case MSG_SIZE:
        save_box_size(w, settings.pool_link_size);
        return 1;
    case MSG_CLOSE:
        close_pattern_links();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lparam;
        if (di->ctl_id != PLB_LIST) return 0;
        const service_rec *l = (const service_rec *)di->item_data;
        if (!l) return 1;
        int pct = draw_list_item(di, l->name, l->mark, l->mark ? 1 : 15, 0, 0, l);
        if (di->control) links_note_item(w, di->control, (int)di->item_id, pct);
        return 1;
    }
    case MSG_COMMAND:
        if ((wparam & 0xffff) == LINKS_FIT_COMMAND) {
            if (lparam > 0) list_set_column_width(get_item(w, PLB_LIST), (int)lparam);
            return 1;
        }
        if ((wparam & 0xffff) == PLB_LIST && (wparam >> 16) == LIST_SELCHANGE) {
            pattern_links_click(list_get_sel(get_item(w, PLB_LIST)));
            return 1;
        }
        return 0;
    }
    return 0;
}

int show_pattern_links() {
    return open_box_once(&pattern_links_hwnd, "POOL", "Pattern linking box", pattern_links_dlg_proc,
                         &settings.pool_link_open);
}

void close_pattern_links() {
    close_box(&pattern_links_hwnd, &settings.pool_link_open);
}
