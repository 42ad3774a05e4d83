// Clicks on the main window's hot spots.
//
// A region's kind word holds the kind in its low 16 bits and the clicks it
// takes above them.
#include "shell/hot_spots.h"

#include "views/drag_state.h"

#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/term.h"
#include "model/text.h"
#include "model/cells.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/window.h"
#include "rules/request_entry.h"
#include "shell/browser.h"
#include "panels/infobox.h"
#include "panels/note_ops.h"
#include "panels/refresh.h"
#include "shell/cell_popup.h"
#include "shell/commands.h"
#include "shell/grid_popup.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/row_popup.h"
#include "views/cursor.h"
#include "views/geometry.h"
#include "shell/dispatch.h"
#include "shell/hover_tips.h"
#include "shell/mainwin.h"
#include "shell/option_popups.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/status_line.h"
#include "shell/timers.h"
#include "shell/toolbox_mgr.h"
#include "model/assign.h"
#include "model/undo.h"
#include "model/times.h"
#include "panels/box_refresh.h"
#include "panels/note_box.h"
#include "panels/refresh_boxes.h"
#include "panels/requests_box.h"
#include "rules/rule_writer.h"
#include "tally/compute.h"
#include "tally/period_box.h"
#include "tally/view_period.h"
#include "platform/messages.h"
#include "shell/tutorial.h"
#include "web/swaps.h"
#include "views/redraw.h"

rect_rec pressed_rect;
int pressed_region;
int pressed_key;
int pending_request_mark;
int pending_tab_filter;
int note_mark_key;
int note_mark_button;

int hot_spot_at(win_rec *w, int x, int y) {
    int found = 0;
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        if (h->owner == w && x >= h->left && x <= h->right && y >= h->top && y <= h->bottom) found = o->id;
    }
    return found;
}

// The block page of a staff type, or null.
static page_rec *staff_type_page(int type) {
    for (obj_rec *p = page_list; p; p = p->next)
        if (p->kind_field == PAGE_BLOCK && ((page_rec *)p)->staff_type == type) return (page_rec *)p;
    return nullptr;
}

// Region 23, the status and news button: the last message again, or the
// news page for a news message; help without a message to show.
static void status_button() {
    if (status_last && (status_last_mark || (key_modifiers() & KEY_MOD_CTRL))) {
        if (status_kind) {
            do_command(CMD_NEWS, 0);
            return;
        }
        if (status_last_mark == 0) status_last_mark = 255;
        status_message(status_last, news_state > 0 ? 4000 : 2000, 0);
        return;
    }
    do_command(CMD_HELP, 0);
}

// A page tab of a staff type: another type's page becomes current.
static void page_tab(int type, int click) {
    if (key_modifiers() & KEY_MOD_CTRL) {
        // The type joins or leaves the all-staff view; the filter is not
        // changed while the button is down, so a press waits for timer 26.
        if (click == HOT_LEFT && (key_state(VKEY_LBUTTON) & 0x8000)) {
            pending_tab_filter = type;
            timer_start(TIMER_PAGE_TAB, double_click_time() / 2);
        } else
            toggle_skill_filter(type);
        return;
    }
    page_rec *pg = staff_type_page(type);
    if (!pg) return;
    if (pg != cpg) {
        if (settings.all_staff_view) settings.all_staff_view = 0;
        goto_page(pg, 1);
    }
    if (click == HOT_RIGHT) block_page_popup(0, 1);
    // Held, the tab is dragged along the tabs (timer 26).
    if (click == HOT_LEFT) timer_start(TIMER_PAGE_TAB, double_click_time() / 2);
}

// The person the giveaway menu is for: the cursor's person of a block
// schedule or the person of one person's page, when the name holds "open"
// or "moonl".
static staff_rec *giveaway_person() {
    obj_rec *p = person_view       ? (obj_rec *)person_view_staff()
                 : cursor_row >= 1 ? cell_obj(0, cursor_row)
                                   : nullptr;
    if (!p || find_obj(OBJ_STAFF, p->id) != p) return nullptr;
    if (str_find_nocase(p->name, "open") < 0 && str_find_nocase(p->name, "moonl") < 0) return nullptr;
    return (staff_rec *)p;
}

// Right presses on the marks and headings of the page; 1 when taken.
static int right_on_page(int kind, int key) {
    switch (kind) {
    case HOT_KIND_REQUEST_MARK:
        request_popup(key);
        return 1;
    case HOT_KIND_NOTE_MARK:
        // The cell menu that follows opens the note menu; 3 says the mark is
        // a cell's, whose row's note the note box then shows.
        note_mark_key = key;
        note_mark_button = HOT_RIGHT;
        note_mark_click();
        return 0;
    case HOT_KIND_SPLIT_MARK:
        split_popup_pending = 1;
        return 0;
    case HOT_KIND_REQUEST_FLAG:
        request_flag_pending = 1; // the person-day menu that follows opens the flag menu
        return 0;
    case HOT_KIND_SWAP_FLAG:
        swap_flag_popup();
        return 1;
    case HOT_KIND_DAY_HEADING:
        hit_test_cell((pressed_rect.left + pressed_rect.right) / 2,
                      (pressed_rect.top + pressed_rect.bottom) / 2, 0);
        if (hit_col >= 1) goto_cell(hit_col, 0);
        day_heading_popup(0);
        return 1;
    }
    return -1;
}

// Opens the tool box of a template, or closes it when it is open.
static void toggle_box(const char *tmpl) {
    int i = tool_box_index(tmpl);
    if (i >= 0) toggle_tool_box(i);
}

// The view period one step back (dir -1) or forward: in the all-staff view
// the tally page's period (its column set); with weekly columns the dates
// scroll; else the period moves and the cursor stays on its row's record.
static void period_step(int dir) {
    if (!cpg) return;
    if (block_view && !class_view && !block_page) {
        scroll_command(dir > 0 ? SCROLL_PAGEDOWN : SCROLL_PAGEUP, MSG_HSCROLL);
        return;
    }
    obj_rec *row = cursor_row >= 1 ? cell_obj(0, cursor_row) : nullptr;
    int row_id = row ? row->id : 0;
    int was = cpg->jd;
    set_view_period(VP_APPLY | VP_REDRAW | (dir > 0 ? VP_NEXT : VP_PREV));
    // A new period is shown from its first day.
    if (cpg->jd != was) cpg->scrlx = 0;
    if (row_id) {
        int r = row_of_obj(row_id);
        if (r >= 1) cursor_row = r;
    }
    if (cursor_col > cpg->ndays) cursor_col = cpg->ndays;
    full_redraw();
    refresh_all_views();
}

// The middle button of the period arrows.
static void period_middle(int right) {
    if (block_page && !class_view && !right) {
        ask_weeks_to_view(16);
        return;
    }
    if (right) {
        open_view_period_box();
        return;
    }
    if ((key_modifiers() & KEY_MOD_CTRL) || today_visible() != 0) {
        if (today_visible() == 1) {
            jump_to_today();
            return;
        }
    }
    set_view_period(VP_APPLY | VP_REDRAW);
    full_redraw();
    refresh_all_views();
}

// Moves the cursor to the cell under the middle of the pressed region.
static void cursor_to_pressed() {
    hit_test_cell((pressed_rect.left + pressed_rect.right) / 2, (pressed_rect.top + pressed_rect.bottom) / 2,
                  0);
    if (hit_col >= 0 && hit_row >= 0) goto_cell(hit_col, hit_row);
}

// A person in a calendar day (key: the person): with Ctrl or Alt that
// person's view; else the person goes into the cursor cell, or leaves it
// when already there.
static void calendar_person(int person) {
    if (key_modifiers() & (KEY_MOD_CTRL | KEY_MOD_ALT)) {
        if (!find_obj(OBJ_STAFF, person)) return;
        cur_row = find_obj(OBJ_STAFF, person);
        do_command(CMD_PERSON_VIEW, 0);
        return;
    }
    if (cursor_col < 1 || cursor_row < 1 || cell_kind_at(cursor_col, cursor_row) != CK_PERSON) return;
    obj_rec *row = cell_obj(0, cursor_row);
    if (!row) return;
    int holder = cell_obj_id(cursor_col, cursor_row);
    int value = holder == person ? 0 : person;
    undo_push(1, row, 0, 0); // the row as it was
    if (!assign_cells(cursor_col, cursor_row, value, 1, 0)) set_cell(cursor_col, cursor_row, value);
    if (cell_obj_id(cursor_col, cursor_row) != holder) mark_modified();
    refresh_after_change();
}

// Marks and areas of the page (kinds 28 to 37 and 201 to 312); 1 when taken.
static int run_page_kind(int kind, int key, int click) {
    int right = click == HOT_RIGHT;
    switch (kind) {
    case HOT_KIND_NOTE_BOX:
        toggle_box("PNOTE");
        return 1;
    case HOT_KIND_SHIFT_TIMES:
        toggle_box("LATE");
        return 1;
    case HOT_KIND_SPLIT_BOX:
        toggle_box("SPLITSH");
        return 1;
    case HOT_KIND_NAME_DISPLAY:
    case HOT_KIND_TALLY_OPTIONS:
        return 1; // they act on a right press only
    case HOT_KIND_REQUESTS:
        get_requests(nullptr, 0);
        return 1;
    case HOT_KIND_PERIOD_BACK:
    case HOT_KIND_PERIOD_NEXT:
        if (right)
            open_view_period_box();
        else
            period_step(kind == HOT_KIND_PERIOD_NEXT ? 1 : -1);
        return 1;
    case HOT_KIND_PERIOD_MIDDLE:
        period_middle(right);
        return 1;
    case HOT_KIND_PERIOD_SHIFT:
        set_view_period(VP_NO_KEYS | VP_NEXT | VP_APPLY | VP_REDRAW);
        full_redraw();
        refresh_all_views();
        return 1;
    case HOT_KIND_REQUEST_MARK:
        cursor_to_pressed();
        if (click == HOT_DOUBLE) {
            timer_stop();
            show_assign_dialog(key);
        } else if (click == HOT_LEFT) {
            pending_request_mark = key;
            timer_start(TIMER_REQUEST_MARK, tutorial_hook_running() ? 1 : double_click_time());
        }
        return 1;
    case HOT_KIND_CAL_PERSON:
        if (click == HOT_LEFT) calendar_person(key);
        return 1;
    case HOT_KIND_NOTE_MARK:
        note_mark_key = key;
        note_mark_button = click;
        if (click == HOT_DOUBLE) {
            timer_stop();
            note_pos = key / 16;
            if (!note_box_open()) open_note_box();
            note_box_refresh(0);
        } else if (click == HOT_LEFT) {
            timer_start(TIMER_NOTE_MARK, 20);
        }
        return 1;
    case HOT_KIND_CAL_ROW:
        if (key >= 1) cursor_row = key;
        do_command(CMD_SITE_VIEW, 0);
        return 1;
    case HOT_KIND_NAME_HOURS:
        ask_name_hours(key);
        refresh_all_views();
        return 1;
    case HOT_KIND_SWAP_FLAG:
    case HOT_KIND_REQUEST_FLAG:
    case HOT_KIND_SPLIT_MARK:
    case HOT_KIND_DAY_HEADING:
        return 0; // right presses only, taken above; a left press is the cell's
    case HOT_KIND_RULE_MARK:
        if (key > 0 || (key_modifiers() & KEY_MOD_CTRL)) open_rule_writer(key > 0 ? key : 0, 0);
        return 1;
    }
    return 0;
}

// The work of a region of the given kind; returns 1 when the kind is known.
static int run_kind(int kind, int key, int click) {
    int right = click == HOT_RIGHT;
    static const struct {
        int kind;
        unsigned cmd;
    } commands[] = {{HOT_KIND_CALL_PAGE, CMD_CALL_PAGE},
                    {HOT_KIND_SHIFT_PAGE, CMD_SHIFT_PAGE},
                    {HOT_KIND_BLOCK_SCHEDULE, CMD_BLOCK_SCHEDULE},
                    {HOT_KIND_TABLE, CMD_TABLE},
                    {HOT_KIND_CALENDAR, CMD_CALENDAR},
                    {HOT_KIND_STATISTICS, CMD_STATISTICS},
                    {HOT_KIND_TOOLBAR, CMD_TOOLBAR},
                    {HOT_KIND_INFOBOX, CMD_INFOBOX},
                    {HOT_KIND_TALLY_PERIOD, CMD_TALLY_PERIOD},
                    {HOT_KIND_CLINIC_PAGE, CMD_CLINIC_PAGE},
                    {HOT_KIND_GME_PAGE, CMD_GME_PAGE},
                    {HOT_KIND_NEWS, CMD_NEWS}};
    for (const auto &c : commands)
        if (c.kind == kind) {
            do_command(c.cmd, 0);
            return 1;
        }
    switch (kind) {
    case HOT_KIND_SIZE_FIRST:
    case 2:
    case 3:
    case HOT_KIND_SIZE_LAST:
        // The resize handles; on a call page Ctrl reverses the service order.
        if (right) return 0;
        if (call_page && (key_modifiers() & KEY_MOD_CTRL))
            reverse_service_order();
        else
            drag_resize(kind);
        return 1;
    case HOT_KIND_STAFF_TYPE:
        // A release before the timer fires goes to that staff type's page.
        timer_start(TIMER_STAFF_TYPE_PRESS, double_click_time() / 2);
        return 1;
    case HOT_KIND_ALL_STAFF:
        if (block_page || clinic_page)
            do_command(CMD_ALL_STAFF, 0);
        else {
            settings.all_staff_view = 1;
            do_command(CMD_BLOCK_SCHEDULE, 0);
        }
        return 1;
    case HOT_KIND_CONTENT:
        if (right)
            view_preset_popup();
        else
            do_command(CMD_CONTENT, 0);
        return 1;
    case HOT_KIND_HIGHLIGHT:
        if (right)
            highlight_popup();
        else if (key_modifiers() & KEY_MOD_CTRL) {
            settings.hl_avail = settings.hl_avail ? 0 : 1;
            if (settings.hl_match) full_redraw();
        } else
            do_command(CMD_HILITE, 0);
        return 1;
    case HOT_KIND_ADD_ROW:
        add_empty_row(); // the "Add a row" button under a block page's last row
        return 1;
    case HOT_KIND_STATUS:
        status_button();
        return 1;
    case HOT_KIND_PERSON_VIEW:
        if (right)
            view_as_popup();
        else
            do_command(CMD_PERSON_VIEW, 1);
        return 1;
    case HOT_KIND_FLAG_TOGGLE:
        settings.hot_spot_27_flag = settings.hot_spot_27_flag ? 0 : 1;
        full_redraw();
        return 1;
    case HOT_KIND_SITE_VIEW:
        do_command(CMD_SITE_VIEW, 1);
        return 1;
    case HOT_KIND_VIEW_HELP:
        open_help_page_web(1);
        return 1;
    }
    if (right && kind == HOT_KIND_TALLY_OPTIONS) {
        if (tally_options_popup()) refresh_all_views();
        return 1;
    }
    if (right && kind == HOT_KIND_REQUESTS) {
        requests_button_popup();
        return 1;
    }
    if (right && kind == HOT_KIND_NAME_DISPLAY) {
        if (name_display_popup()) {
            refresh_infobox_reset();
            if (main_hwnd) set_focus(main_hwnd);
        }
        return 1;
    }
    if (kind == HOT_KIND_ROTATION_TIMES) {
        rotation_times_popup();
        return 1;
    }
    if (kind == HOT_KIND_GIVEAWAY) {
        giveaway_popup(giveaway_person());
        return 1;
    }
    if (kind == HOT_KIND_WEB_AVAIL) {
        unavailable_display_popup();
        return 1;
    }
    if (right) {
        int taken = right_on_page(kind, key);
        if (taken >= 0) return taken;
    }
    if (kind >= HOT_KIND_PAGE_TAB_FIRST && kind <= HOT_KIND_PAGE_TAB_LAST) {
        page_tab(key, click);
        return 1;
    }
    return run_page_kind(kind, key, click);
}

int hot_spot_click(int region, int click) {
    hotspot_rec *h = (hotspot_rec *)find_obj(OBJ_HOTSPOT, region);
    if (!h) return 0;
    int bits = h->command;
    int kind = bits & HOT_KIND_MASK;
    if (click == HOT_RIGHT && !(bits & HOT_TAKES_RIGHT)) return 0;
    pressed_rect = {h->left, h->top, h->right, h->bottom};
    pressed_region = region;
    pressed_key = h->key;
    tip_cancel();
    if (kind != HOT_KIND_STATUS) status_last_mark = 0;
    // A region drawn pressed while the button is down (the toolbar's
    // buttons) is one a left press acts on.
    int allowed = (click == HOT_LEFT && (bits & (HOT_TAKES_LEFT | HOT_TAKES_LEFT2 | HOT_DRAWN_PRESSED))) ||
                  (click == HOT_RIGHT && (bits & HOT_TAKES_RIGHT)) ||
                  (click == HOT_DOUBLE && (bits & HOT_TAKES_DOUBLE));
    if (!allowed) return 0;
    int taken = run_kind(kind, h->key, click);
    if (main_hwnd) invalidate_rect(main_hwnd, nullptr, 0); // the region is drawn released again
    return taken;
}

void hot_spot_release() {
    if (tracked_timer != TIMER_STAFF_TYPE_PRESS) return;
    timer_stop();
    hotspot_rec *h = (hotspot_rec *)find_obj(OBJ_HOTSPOT, pressed_region);
    if (!h || (h->command & HOT_KIND_MASK) != HOT_KIND_STAFF_TYPE) return;
    page_rec *pg = staff_type_page(pressed_key);
    if (pg && pg != cpg) goto_page(pg, 1);
}

void note_mark_click() {
    int index = note_mark_key / 16;
    if (index != note_pos) {
        note_pos = index;
        note_box_refresh(0);
        late_box_refresh();
        redraw_cursor_cell();
    }
    if (note_mark_button != HOT_RIGHT) {
        timer_start(TIMER_NOTE_DRAG, double_click_time() / 2);
        return;
    }
    int low = note_mark_key & 15;
    note_popup_pending = low == 2 ? 3 : low ? 2 : 1;
}

void refresh_after_change() {
    assign_change_count++;
    if (cpg) compute_tallies(cpg->col_unit);
    view_title();
    full_redraw();
    refresh_all_views();
    refresh_infobox_reset();
}

void open_pending_request_mark() {
    int key = pending_request_mark;
    pending_request_mark = 0;
    if (key) show_assign_dialog(key);
}
