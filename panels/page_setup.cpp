// The page setup box: the days a page shows.
//
// Three templates, one per kind of page: CSETUP on call pages (first day,
// number of days, last day), BCSET on block pages in calendar view (the
// same with View entire year and Apply to all block pages) and BSETUP on
// block pages in table view (the schedule's first and last day, the number
// of blocks, the staff type's name, the column unit and the page colour).
// The box is modeless and made again whenever the current page's kind of
// box changes. A spin arrow held down steps faster: one press adds 1 to a
// counter (at most 100) that its release clears, and the step is
// counter / 10 + 1.
#include "model/pages.h"
#include "panels/dialog_fills.h"
#include "shell/box_common.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "model/blocks.h"
#include "model/calendar.h"
#include "model/group_palette.h"
#include "model/objects.h"
#include "model/period_moves.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/block_pattern.h"
#include "model/shell_hooks.h"
#include "panels/box_refresh.h"
#include "panels/refresh.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "tally/compute.h"
#include "views/draw.h"
#include "views/redraw.h"

unsigned char apply_to_all_blocks;

enum {
    IT_FIRST = 1068,
    SP_FIRST = 1067,
    IT_DAYS = 1070,
    SP_DAYS = 1069,
    IT_LAST = 1055,
    SP_LAST = 1066,
    IT_WHOLE_YEAR = 1083,
    IT_ALL_PAGES = 1084,
    IT_BEGIN = 1096,
    SP_BEGIN = 1097,
    IT_END = 1098,
    SP_END = 1099,
    IT_BLOCKS = 1051,
    SP_BLOCKS = 1052,
    IT_TYPE_NAME = 1053,
    IT_UNIT = 1100,
    IT_COLOR = 1101,
    NO_KIND = 255,
    BLOCKS_TYPED_MAX = 325,
    BLOCKS_SPIN_MAX = 60,
    TYPE_NAME_MAX = 30,
    MIN_TABLE_DAYS = 10,
    PRESS_MAX = 100,
    UNDO_SNAPSHOT = 28, // the whole schedule, written before the period changes
};

namespace {

unsigned char box_kind = NO_KIND; // the page type the box was made for
int box_first, box_days;          // the first day and day count shown
int box_last_blocks;              // the block count before the last change
unsigned char days_typed;         // the day count is being typed
unsigned char first_typed;        // a first day was typed and kept (Enter applies it)
unsigned char last_typed;         // a last day was typed and kept (Enter applies it)
unsigned char date_editing;       // the first or last day field is being typed in
unsigned char box_writing;        // the box writes its fields: their change notices are not typing
unsigned char blocks_spun;        // the spinner changed the block count
int press_count;                  // presses of the spin arrow held
int32_t box_pos[2];               // where the box was last

const char *const unit_names[] = {"Days",          "1 Week blocks",    "2 Week blocks", "4 Week blocks",
                                  "Custom blocks", "Custom, by month", nullptr};

// The template for the current page, null for pages without a box.
const char *box_template() {
    if (!cpg) return nullptr;
    if (cpg->kind_field == PAGE_BLOCK) return calendar_view ? "BCSET" : "BSETUP";
    if (cpg->kind_field == PAGE_CALL || cpg->kind_field == PAGE_SHIFT) return "CSETUP";
    return nullptr;
}

// The box's own kind: the page type, with block pages in calendar view apart.
int page_box_kind() {
    if (!cpg) return NO_KIND;
    return cpg->kind_field == PAGE_BLOCK && calendar_view ? 100 : cpg->kind_field;
}

void after_dates_changed() {
    if (cpg) compute_tallies(cpg->col_unit);
    full_redraw();
    refresh_all_views();
}

// Moves the shown days of a call page or a calendar page: the first day
// and the count within the schedule.
void apply_span(int first, int days) {
    if (!cpg) return;
    if (first < sched_first_jd) first = sched_first_jd;
    if (days < 1) days = 1;
    if (first + days > sched_last_jd + 1) days = sched_last_jd + 1 - first;
    if (days < 1) return;
    cpg->jd = first;
    cpg->ndays = days;
    if (cpg->kind_field != PAGE_BLOCK || col_days == 1) cpg->cols = days;
    page_col_count = table_col_count = cpg->cols;
    after_dates_changed();
}

int spin_step(unsigned code) {
    if (code == SCROLL_ENDSCROLL) {
        press_count = 0;
        return 0;
    }
    if (code != SCROLL_LINEUP && code != SCROLL_LINEDOWN) return 0;
    if (press_count < PRESS_MAX) press_count++;
    int step = press_count / 10 + 1;
    return code == SCROLL_LINEUP ? step : -step;
}

void set_date_item(win_rec *dlg, int item, int day) {
    box_writing++;
    set_item_date(dlg, item, day, 1, nullptr);
    box_writing--;
}

// Writes a field's text as the box's own write (not typing).
void set_field_text(win_rec *dlg, int item, const char *text) {
    box_writing++;
    set_text_if_changed(get_item(dlg, item), text);
    box_writing--;
}

void spin_block_page(win_rec *dlg, int item, int step) {
    page_rec *pg = cpg;
    int cols_before = page_col_count;
    if (item == SP_BLOCKS) {
        int n = pg->block_count;
        if (spin_item_value(dlg, &n, step, IT_BLOCKS, 1, BLOCKS_SPIN_MAX, nullptr)) {
            blocks_spun = 1;
            set_focus(get_item(dlg, IT_BLOCKS));
            apply_block_count_item(dlg);
        }
        return;
    }
    int even = !spread_block_dates(pg, pg->block_count, 1);
    if (item == SP_BEGIN) {
        if (pg->ndays <= MIN_TABLE_DAYS && step > 0) return;
        int first = pg->jd + step;
        if (first < sched_first_jd) first = sched_first_jd;
        if (first > sched_last_jd) first = sched_last_jd;
        if (first == pg->jd) return;
        int last = pg->jd + pg->ndays;
        set_page_first_day(first);
        pg->ndays = last - first;
    } else {
        int days = pg->ndays + step;
        if (days < MIN_TABLE_DAYS) days = MIN_TABLE_DAYS;
        if (days > sched_last_jd - pg->jd) days = sched_last_jd - pg->jd;
        if (days == pg->ndays) return;
        pg->ndays = days;
    }
    refresh_page_setup();
    if (!refit_block_dates(even)) redraw_cells(1, 0, page_col_count, page_row_count);
    if (page_col_count != cols_before) full_redraw();
    after_dates_changed();
}

// The day a date field holds ("7/1/25", with or without its weekday; day
// first where dates are written so), 0 when it holds no real date.
int typed_day(win_rec *dlg, int item) {
    char text[64];
    get_dlg_item_text(dlg, item, text, sizeof text);
    int month = 0, day = 0, year = 0;
    if (sscanf(text, "%d/%d/%d", &month, &day, &year) != 3) return 0;
    if (day_month_order) std::swap(month, day);
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0) return 0;
    int jd = day_number(day, month, year);
    date_rec d{};
    if (!day_to_date(jd, &d) || d.month != month || d.day != day) return 0;
    return jd;
}

// Checks the date typed into the first or last day field when the focus
// leaves it. A good day inside the schedule is kept in the box (Enter
// applies it); anything else is said and the field shows the box's day
// again. Returns 1 when the typed day was kept.
int check_typed_day(win_rec *dlg, int item) {
    int jd = typed_day(dlg, item);
    char text[200], first[16], last[16];
    if (!jd) {
        msg_ok(day_month_order ? "Please type the day as day/month/year, for example 1/7/25."
                               : "Please type the day as month/day/year, for example 7/1/25.");
    } else if (jd < sched_first_jd || jd > sched_last_jd) {
        date_mdy(sched_first_jd, first, '/');
        date_mdy(sched_last_jd, last, '/');
        snprintf(text, sizeof text, "The schedule runs from %s to %s.\rPlease choose a day inside it.", first,
                 last);
        msg_ok(text);
        jd = 0;
    } else if (item == IT_LAST && jd < box_first) {
        msg_ok("The last day cannot come before the first day.");
        jd = 0;
    }
    if (!jd) {
        if (item == IT_FIRST) first_typed = 0;
        if (item == IT_LAST) last_typed = 0;
        refresh_page_setup();
        return 0;
    }
    if (item == IT_FIRST) {
        int last = box_first + box_days - 1;
        box_first = jd;
        if (!last_typed) last = jd + box_days - 1;
        box_days = last >= jd ? last - jd + 1 : 1;
        first_typed = 1;
    } else {
        box_days = jd - box_first + 1;
        last_typed = 1;
    }
    set_date_item(dlg, item, jd);
    set_date_item(dlg, item == IT_FIRST ? IT_LAST : IT_FIRST,
                  item == IT_FIRST ? box_first + box_days - 1 : box_first);
    snprintf(text, sizeof text, "%d days", box_days);
    set_field_text(dlg, IT_DAYS, text);
    return 1;
}

// Enter in the box: the kept first day, day count and last day become the
// page's period, as one step to undo.
void apply_typed_span(win_rec *dlg) {
    if (date_editing) {
        int item = get_control_id(get_focus());
        if ((item == IT_FIRST || item == IT_LAST) && !check_typed_day(dlg, item)) return;
    }
    if (days_typed) {
        days_typed = 0;
        int days = get_item_int(dlg, IT_DAYS);
        if (days > 0) box_days = days;
    }
    first_typed = last_typed = 0;
    int first = box_first, days = box_days;
    if (first < sched_first_jd) first = sched_first_jd;
    if (first + days > sched_last_jd + 1) days = sched_last_jd + 1 - first;
    if (cpg && days >= 1 && (first != cpg->jd || days != cpg->ndays)) {
        if (undo_push(UNDO_SNAPSHOT, nullptr, 0, 0)) mark_modified();
        apply_span(first, days);
    }
    refresh_page_setup();
}

void spin_call_page(int item, int step) {
    int first = box_first, days = box_days;
    if (item == SP_FIRST) first += step;
    if (item == SP_DAYS) days += step;
    if (item == SP_LAST) days += step;
    apply_span(first, days);
    refresh_page_setup();
}

// The staff type's name typed into the box.
void take_type_name(win_rec *dlg) {
    skill_rec *t = cpg ? (skill_rec *)find_obj(OBJ_SKILL, cpg->staff_type) : nullptr;
    if (!t) return;
    char text[TYPE_NAME_MAX + 1];
    get_dlg_item_text(dlg, IT_TYPE_NAME, text, sizeof text);
    str_trim(text);
    if (!text[0] || str_equal(text, t->name)) return;
    str_copy_n(text, t->name, NAME_SIZE - 1);
    lists_changed = 1;
    full_redraw();
}

void toggle_whole_year() {
    int old = sch_hdr.bcyr ? 1 : 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        if (o->kind_field != PAGE_BLOCK) continue;
        page_rec *p = (page_rec *)o;
        if (!old) {
            p->mode_jd[1] = p->jd;
            p->mode_ndays[1] = p->ndays;
        }
        int s = old ? 1 : 0;
        if (p->mode_jd[s]) {
            p->jd = p->mode_jd[s];
            p->ndays = p->mode_ndays[s];
        }
        p->scrly = 0;
    }
    sch_hdr.bcyr = !old;
    full_redraw();
    refresh_page_setup();
    set_focus(main_hwnd);
}

void draw_color_combo_item(const draw_item_rec *di) {
    if (!di || !di->canvas) return;
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    int code = (int)di->item_data;
    fill_rect(r.left, r.top, r.right, r.bottom, (di->state & STATE_DISABLED) ? 7 : 0);
    fill_rect(r.left + 3, r.top + 2, r.right - 3, r.bottom - 2, (di->state & STATE_DISABLED) ? 8 : code);
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
}

void take_color(win_rec *dlg) {
    skill_rec *t = cpg ? (skill_rec *)find_obj(OBJ_SKILL, cpg->staff_type) : nullptr;
    win_rec *c = get_item(dlg, IT_COLOR);
    int sel = c ? list_get_sel(c) : -1;
    if (!t || sel < 0 || sel >= GROUP_PALETTE_SIZE) return;
    if (group_palette[sel] == t->color) return;
    t->group = (int8_t)sel;
    t->color = (uint8_t)group_palette[sel];
    full_redraw();
    refresh_all_views();
}

intptr_t page_setup_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        // Known before the first refresh, which fills the fields.
        setup_box = dlg;
        first_typed = last_typed = days_typed = date_editing = 0;
        place_dialog(dlg, box_pos);
        if (cpg && cpg->kind_field == PAGE_BLOCK) {
            fill_combo(dlg, IT_UNIT, unit_names, nullptr);
            if (calendar_view) {
                check_dlg_button(dlg, IT_WHOLE_YEAR, sch_hdr.bcyr ? 1 : 0);
                check_dlg_button(dlg, IT_ALL_PAGES, apply_to_all_blocks);
            }
        }
        fill_color_combo(dlg, IT_COLOR);
        refresh_page_setup();
        return 1;
    case MSG_MOVE:
        save_box_pos(dlg, box_pos);
        return 0;
    case MSG_CLOSE:
        close_setup_dialog();
        return 1;
    case MSG_DRAWITEM: {
        const draw_item_rec *di = (const draw_item_rec *)lparam;
        if (di && di->ctl_id == IT_COLOR) draw_color_combo_item(di);
        return 1;
    }
    case MSG_VSCROLL: {
        if (!cpg) return 1;
        win_rec *bar = (win_rec *)lparam;
        int item = bar ? get_control_id(bar) : 0;
        int step = spin_step((unsigned)(wparam & 0xFFFF));
        if (!step) return 1;
        if (item == SP_BLOCKS || item == SP_BEGIN || item == SP_END)
            spin_block_page(dlg, item, step);
        else
            spin_call_page(item, step);
        return 1;
    }
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        if (!cpg) return 0;
        if (item == IT_BLOCKS && code == EDIT_KILLFOCUS) {
            apply_block_count_item(dlg);
        } else if (item == IT_BLOCKS && code == EDIT_CHANGE && !box_writing && !item_text_setting) {
            // A typed block count applies after a pause (timer 11).
            timer_start(TIMER_SETUP_COUNT, 1000);
        } else if (item == IT_TYPE_NAME && code == EDIT_SETFOCUS) {
            edit_hook(3);
        } else if (item == IT_TYPE_NAME && code == EDIT_KILLFOCUS) {
            edit_hook(-3);
            take_type_name(dlg);
        } else if (code == EDIT_CHANGE && box_writing) {
            // The box's own write, not the user's typing.
        } else if ((item == IT_FIRST || item == IT_LAST) && code == EDIT_CHANGE && !item_text_setting) {
            date_editing = 1;
        } else if ((item == IT_FIRST || item == IT_LAST) && code == EDIT_KILLFOCUS && date_editing) {
            date_editing = 0;
            check_typed_day(dlg, item);
        } else if (item == ID_OK && code == BUTTON_CLICKED) {
            apply_typed_span(dlg);
        } else if (item == IT_DAYS && code == EDIT_CHANGE && !item_text_setting) {
            days_typed = 1;
            box_days = get_item_int(dlg, IT_DAYS);
        } else if (item == IT_DAYS && code == EDIT_KILLFOCUS && days_typed) {
            apply_typed_span(dlg);
        } else if (item == IT_WHOLE_YEAR && code == BUTTON_CLICKED) {
            toggle_whole_year();
        } else if (item == IT_ALL_PAGES && code == BUTTON_CLICKED) {
            apply_to_all_blocks = !apply_to_all_blocks;
            if (apply_to_all_blocks) sync_block_page_dates();
            set_focus(main_hwnd);
        } else if (item == IT_UNIT && code == COMBO_SELCHANGE) {
            win_rec *c = get_item(dlg, IT_UNIT);
            if (c) set_block_pattern(dlg, IT_UNIT, list_get_sel(c));
            full_redraw();
        } else if (item == IT_COLOR && code == COMBO_SELCHANGE) {
            take_color(dlg);
        } else {
            return 0;
        }
        return 1;
    }
    }
    return 0;
}

} // namespace

void fill_color_combo(win_rec *dialog, int item) {
    win_rec *c = get_item(dialog, item);
    if (!c) return;
    list_reset(c);
    for (int i = 0; i < GROUP_PALETTE_SIZE && group_palette[i]; i++)
        add_combo_item(dialog, item, group_palette[i], "");
}

void select_group_combo(win_rec *dialog, int item, int id, int kind) {
    win_rec *c = get_item(dialog, item);
    const obj_rec *r = find_obj(kind, id);
    if (!c || !r || kind != OBJ_SKILL) return;
    int color = ((const skill_rec *)r)->color;
    for (int i = 0; i < list_count(c); i++)
        if (list_get_data(c, i) == color) {
            if (list_get_sel(c) != i) list_set_sel(c, i);
            return;
        }
}

void apply_setup_block_count() {
    if (setup_box && cpg) apply_block_count_item(setup_box);
}

void apply_block_count_item(win_rec *dialog) {
    if (!cpg) return;
    int n = get_item_int(dialog, IT_BLOCKS);
    if (n < 1 || n > BLOCKS_TYPED_MAX) return;
    if (n != cpg->block_count || blocks_spun) {
        cpg->block_count = box_last_blocks;
        box_last_blocks = n;
        blocks_spun = 0;
        set_block_count(n);
        refresh_page_setup();
    }
}

void show_setup_dialog(win_rec *focus) {
    if (!cpg) return;
    if (setup_box && box_kind == page_box_kind()) {
        set_focus(setup_box);
        return;
    }
    const char *tmpl = box_template();
    if (!tmpl) return;
    win_rec *old = setup_box;
    box_kind = (unsigned char)page_box_kind();
    setup_box = create_dialog(tmpl, main_hwnd, page_setup_proc, 0);
    if (!setup_box) box_kind = NO_KIND;
    if (setup_box && focus) set_focus(focus);
    if (old) end_dialog(old, 0);
}

void close_setup_dialog() {
    win_rec *w = setup_box;
    setup_box = nullptr;
    box_kind = NO_KIND;
    if (w) end_dialog(w, 0);
}

// Brings the box up to date with the current page (closing it with none).
int refresh_page_setup() {
    if (!cpg) {
        close_setup_dialog();
        return 0;
    }
    if (!setup_box) return 0;
    if (box_kind != page_box_kind()) {
        box_kind = NO_KIND;
        show_setup_dialog(main_hwnd);
        return 0;
    }
    win_rec *dlg = setup_box;
    enable_children(dlg, !indirect_cells);
    char text[80];
    if (cpg->kind_field == PAGE_BLOCK) {
        snprintf(text, sizeof text, "Block schedule setup (%d days)", cpg->ndays);
        set_text_if_changed(dlg, text);
        // The page's values show while the box is greyed too (a view whose
        // cells are not the page's days): only typing into them waits.
        if (!calendar_view) {
            set_date_item(dlg, IT_BEGIN, cpg->jd);
            set_date_item(dlg, IT_END, cpg->jd + cpg->ndays - 1);
            skill_rec *t = (skill_rec *)find_obj(OBJ_SKILL, cpg->staff_type);
            if (t) set_field_text(dlg, IT_TYPE_NAME, t->name);
            box_last_blocks = cpg->block_count;
            box_writing++;
            set_item_number(dlg, IT_BLOCKS, page_col_count, nullptr);
            box_writing--;
            win_rec *u = get_item(dlg, IT_UNIT);
            if (u && list_get_sel(u) != block_view) list_set_sel(u, block_view);
            select_group_combo(dlg, IT_COLOR, cpg->staff_type, OBJ_SKILL);
            enable_dlg_item(dlg, IT_BLOCKS, col_days == 0);
            enable_dlg_item(dlg, SP_BLOCKS, col_days == 0);
            return 0;
        }
    }
    // What the user typed and the box kept stays until Enter applies it.
    int typing = days_typed || first_typed || last_typed || date_editing;
    if (!typing) {
        box_days = cpg->ndays;
        box_first = cpg->jd;
        snprintf(text, sizeof text, "%d days", box_days);
        set_field_text(dlg, IT_DAYS, text);
        set_date_item(dlg, IT_FIRST, box_first);
        set_date_item(dlg, IT_LAST, box_first + box_days - 1);
    }
    if (cpg->kind_field == PAGE_BLOCK && sch_hdr.bcyr) {
        for (int item : {IT_FIRST, IT_LAST, SP_FIRST, SP_LAST, IT_DAYS, SP_DAYS, IT_ALL_PAGES})
            enable_dlg_item(dlg, item, 0);
    }
    return 0;
}
