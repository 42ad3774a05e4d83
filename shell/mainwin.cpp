// The main window procedure.
//
// Every message: raise the depth; offer it to the parts that may take it
// first (the tutorial's input filter while its panel is up, the in-place
// editor while it runs); handle it; lower the depth and, at the outermost level,
// release any drawing level a handler left held.
#include "shell/mainwin.h"

#include <cstdlib>

#include "model/calendar.h"
#include "model/entry.h"
#include "model/assign.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/periods.h"
#include "tally/compute.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "platform/dc.h"
#include "platform/input.h"
#include "platform/queue.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "rules/dar_box.h"
#include "rules/rule_writer_hooks.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/cell_popup.h"
#include "shell/day_flags.h"
#include "shell/font_box.h"
#include "shell/grid_popup.h"
#include "shell/person_day_popup.h"
#include "shell/hot_spots.h"
#include "shell/tutorial.h"
#include "shell/hover_tips.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/startup_support.h"
#include "shell/status_line.h"
#include "shell/terminal.h"
#include "shell/timers.h"
#include "shell/timers_run.h"
#include "shell/toolbox_mgr.h"
#include "shell/view_layout.h"
#include "views/highlight.h"
#include "views/row_text.h"
#include "views/menu_items.h"
#include "views/preview.h"
#include "platform/menu.h"
#include "model/cells.h"
#include "panels/block_dates.h"
#include "model/row_preds.h"
#include "panels/content_presets.h"
#include "panels/infobox.h"
#include "panels/infobox_proc.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "panels/view_span.h"
#include "tally/period_box.h"
#include "tally/targets_box.h"
#include "views/cursor.h"
#include "views/drag_state.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/draw.h"
#include "views/inplace_edit.h"
#include "views/text_layout.h"
#include "views/repaint.h"
#include "views/person_view.h"
#include "web/hosted.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/swaps.h"

int wndproc_depth;
unsigned char nc_hit;
unsigned char sys_colors_changed;
int view_width, view_height, view_height_less_top;
int main_paints;

static rect_rec last_window_rect; // where the main window was at the last move or size

void do_update_client_size() {
    rect_rec r;
    if (!main_hwnd || !get_client_rect(main_hwnd, &r)) return;
    view_width = r.right;
    view_height = r.bottom;
    view_height_less_top = r.bottom - bottom_band_h;
    // The drawing layer's client area is the main window's.
    client_rect = r;
    view_rect = r;
    view_rect.bottom = r.bottom - bottom_band_h;
    if (cpg) view_layout(0);
}

void paint_main(win_rec *w) {
    if (w == tip_hwnd) {
        paint_tip(w);
        validate_rect(w, nullptr);
        return;
    }
    if (w == term_hwnd) {
        if (dc_rec *dc = dc_get_window(w)) {
            paint_terminal(dc);
            dc_release_window(dc);
        }
        validate_rect(w, nullptr);
        return;
    }
    rect_rec area;
    if (!get_update_rect(w, &area)) get_client_rect(w, &area);
    sys_colors_changed = 0;
    main_paints++;
    draw_begin(nullptr);
    set_clip_r(&area);
    repaint_page();
    draw_end();
    validate_rect(w, nullptr);
}

void track_window_place(win_rec *w, unsigned msg) {
    int state = is_maximized(w) ? 2 : is_minimized(w) ? 1 : 0;
    if (state == 1) return; // a minimised window keeps the place it will return to
    settings.show_state = (uint8_t)state;
    if (state != 0) return;
    rect_rec r;
    get_window_rect(w, &r);
    int same_size = r.right - r.left == last_window_rect.right - last_window_rect.left &&
                    r.bottom - r.top == last_window_rect.bottom - last_window_rect.top;
    if (msg == MSG_SIZE || same_size) {
        settings.main_rect[0] = r.left;
        settings.main_rect[1] = r.top;
        settings.main_rect[2] = r.right;
        settings.main_rect[3] = r.bottom;
    }
}

// WM_MOVE: a pure move takes the tool boxes along.
static void on_move(win_rec *w) {
    rect_rec r;
    get_window_rect(w, &r);
    int same_size = r.right - r.left == last_window_rect.right - last_window_rect.left &&
                    r.bottom - r.top == last_window_rect.bottom - last_window_rect.top;
    int had_place = last_window_rect.right != 0 || last_window_rect.bottom != 0;
    track_window_place(w, MSG_MOVE);
    if (had_place && same_size && !is_minimized(w))
        move_tool_boxes(r.left - last_window_rect.left, r.top - last_window_rect.top);
    last_window_rect = r;
}

static void on_size(win_rec *w) {
    if (min_start) return;
    track_window_place(w, MSG_SIZE);
    get_window_rect(w, &last_window_rect);
    update_client_size();
    invalidate_rect(w, nullptr, 0);
}

// The handlers of the main window's timers; the page's, the boxes' and
// the web client's deferred work is in run_deferred_timer.
int run_timer(unsigned id) {
    switch (id) {
    case TIMER_TIP:
        tip_show();
        return 1;
    case TIMER_STATUS:
        status_tick();
        return 1;
    case TIMER_COUNTDOWN:
        countdown_tick();
        return 1;
    case TIMER_PERIOD_BOX:
        view_period_timer();
        return 1;
    case TIMER_TARGETS:
        targets_timer();
        return 1;
    case TIMER_FONT_APPLY:
        font_box_apply(nullptr, 0);
        return 1;
    case TIMER_DAY_LINKS:
        rebuild_links_now();
        return 1;
    case TIMER_CELL_DRAG:
        if (!person_view || svc_rows) drag_cell_cont();
        return 1;
    case TIMER_EDGE_SCROLL:
        if (drag_edge_scroll()) timer_start(TIMER_EDGE_SCROLL, 50);
        return 1;
    case TIMER_HEADING_PRESS:
        // The count row below the table follows the pressed heading.
        date_heading_steps = 0;
        if (main_hwnd) invalidate_rect(main_hwnd, nullptr, 0);
        return 1;
    case TIMER_WAIT_CTRL:
        do_command(CMD_WAIT_CTRL, 0);
        return 1;
    case TIMER_LEVEL_BAND:
        post_message(main_hwnd, MSG_COMMAND, CMD_LEVEL_BAND, 0);
        return 1;
    case TIMER_REPAINT_ROWS:
        post_message(main_hwnd, MSG_COMMAND, CMD_REPAINT_ROWS, cursor_row);
        return 1;
    case TIMER_REHIGHLIGHT:
        rehighlight_timer(1);
        return 1;
    case TIMER_RULE_RESULTS:
        writer_typing_ended();
        return 1;
    case TIMER_REPAINT_ALL:
        writer_repaint_timer();
        return 1;
    case TIMER_WEB_QUEUE:
        replay_web_queue();
        return 1;
    case TIMER_WEB_STATUS:
        show_web_status();
        return 1;
    case TIMER_HTML_REPLY:
        open_html_reply();
        return 1;
    case TIMER_SWAP_RETRY:
        get_swaps();
        return 1;
    case TIMER_INFOBOX_FIELDS:
        infobox_widen_field();
        return 1;
    case TIMER_BLOCK_DATES:
        apply_block_dates();
        return 1;
    case TIMER_BLOCK_COUNT:
        apply_block_count_field();
        return 1;
    case TIMER_VIEW_SPAN:
        view_span_timer();
        return 1;
    case TIMER_HOSTED:
        moncam();
        return 1;
    case TIMER_IDLE_CLOSE:
        mon_idle();
        return 1;
    }
    return run_deferred_timer(id);
}

// Keys on the main window with Ctrl and without Shift, and F1.
static int on_keydown(uintptr_t key) {
    int ctrl = (key_state(VKEY_CONTROL) & 0x8000) != 0;
    int shift = (key_state(VKEY_SHIFT) & 0x8000) != 0;
    if (key == VKEY_F1 && !ctrl) {
        do_command(CMD_HELP, 0);
        return 1;
    }
    if (!ctrl || shift || !cpg) return 0;
    if (block_page && (key == '1' || key == '2' || key == '4')) {
        do_command(key == '1' ? CMD_UNIT_1WK : key == '2' ? CMD_UNIT_2WK : CMD_UNIT_4WK, 0);
        return 1;
    }
    if (!acad_sched && (key == 'D' || key == '1' || key == 'M') && (block_view || call_lines_view)) {
        do_command(key == 'D' ? CMD_UNIT_DAY : CMD_UNIT_1WK, 0);
        return 1;
    }
    // Ctrl with a digit chooses that preset of the plain kind: Ctrl itself
    // is not taken for the Ctrl kind.
    if (key >= '1' && key <= '8') {
        if (!cur_site_id) select_view_preset((int)(key - '1'), 0, 1);
        return 1;
    }
    if (key == VKEY_OEM_PLUS) {
        do_command(CMD_RULE_WRITER, 0);
        set_focus(main_hwnd);
        return 1;
    }
    // Ctrl+L and Ctrl+E mark the cursor day locked or extra pay.
    if ((key == 'L' || key == 'E') && !acad_sched && svc_rows)
        return toggle_cursor_day_flag(key == 'L' ? DF_LOCK : DF_EXTRA_PAY);
    if (key == 'B' && !acad_sched && call_lines_view && cursor_col == 0 && cursor_row >= 1) {
        edit_whos_on_separator((service_rec *)cell_obj(0, cursor_row));
        return 1;
    }
    return 0;
}

// The mouse came onto another cell: a cell of a combined line gets the
// hover text naming the people its member lines hold that day.
static void linked_tip_at(int x, int y) {
    static int last_c = -1, last_r = -1;
    if (cpg && !person_view && !calendar_view && (call_page || shift_page))
        hit_test_cell(x, y, 0);
    else
        hit_col = hit_row = -1;
    if (hit_col < 1 || hit_row < 1) {
        last_c = last_r = -1;
        return;
    }
    if (hit_col == last_c && hit_row == last_r) return;
    last_c = hit_col, last_r = hit_row;
    obj_rec *kept = cur_row;
    select_row(hit_row);
    obj_rec *line = cur_row;
    cur_row = kept;
    if (line && row_heading_kind() == OBJ_SERVICE) linked_rows_tip(last_c, last_r, (service_rec *)line);
}

// The mouse moved over the main window: a tip goes when the mouse left its
// region; a region under the mouse arms its tip and sets the cursor (the
// sizing handles 1 to 4 their sizing shapes).
void do_update_hover_cursor(win_rec *w, intptr_t lparam) {
    int x = lparam_x(lparam), y = lparam_y(lparam);
    if (w == main_hwnd) linked_tip_at(x, y);
    if ((tip_shown || tip_pending) &&
        (x < tip_area.left || x > tip_area.right || y < tip_area.top || y > tip_area.bottom))
        tip_cancel();
    int region = tracked_timer == 26 ? 0 : hot_spot_at(w, x, y);
    hotspot_rec *h = region ? (hotspot_rec *)find_obj(OBJ_HOTSPOT, region) : nullptr;
    if (!h) {
        set_cursor(CURSOR_ARROW);
        return;
    }
    if (!tip_shown && h != tip_pending) tip_schedule(h);
    int kind = h->command & 0xFFFF;
    set_cursor(kind == 3 || kind == 4   ? CURSOR_SIZEWE
               : kind == 1 || kind == 2 ? CURSOR_SIZENS
                                        : CURSOR_ARROW);
}

// The menu of the place a right press moved the cursor to.
static void right_popup(int col, int row, int x, int y) {
    // One person's page: the menu of the day (of the person's name on a
    // row heading, which the day menu hands on).
    if (person_view) {
        person_day_popup();
        return;
    }
    grid_popup(cell_kind_at(col, row), x, y);
}

// Set while a double click is handled as one more left press.
static int press_is_double;

// A press on the main window: a hot spot under the mouse takes it first;
// otherwise the cursor goes to the pressed cell, and a left press arms the
// deferred timer that turns a held press into a drag (13 on a date
// heading, which repaints the count row instead).
static void on_press(int click, intptr_t lparam) {
    if (!cpg) return;
    int x = lparam_x(lparam), y = lparam_y(lparam);
    drag_x = x, drag_y = y; // where a drag from this press starts
    int region = hot_spot_at(main_hwnd, x, y);
    if (region && hot_spot_click(region, click)) return;
    hit_test_cell(x, y, 0);
    int col = hit_col, row = hit_row;
    if (col < 0 || row < 0) {
        // A right press above the grid of a block page opens the page's menu.
        if (click == HOT_RIGHT && block_page && y < hdr_h) block_page_popup(0, 0);
        return;
    }
    keep_selection = 0;
    goto_cell(col, row);
    // Clicks on the person view's days set requests; they start no drag.
    if (click == HOT_LEFT && request_entry_on()) {
        person_view_click(press_is_double);
        return;
    }
    if (click == HOT_LEFT)
        timer_start(cell_kind_at(col, row) == CK_DATE ? TIMER_HEADING_PRESS : TIMER_CELL_DRAG,
                    double_click_time() / 2);
    else
        right_popup(col, row, x, y);
}

static void on_release(intptr_t lparam) {
    int t = tracked_timer;
    if (t == 10 || t == 26 || t == 52 || t == 18) timer_stop(); // a drag ends
    if (t == 14) {
        hot_spot_release();
        return;
    }
    int region = hot_spot_at(main_hwnd, lparam_x(lparam), lparam_y(lparam));
    if (region) hot_spot_click(region, HOT_RELEASE);
}

// The call or shift page that shows the rotation of a block page's cell,
// the cursor on the rotation's first row at the cell's first day. A
// rotation that neither takes call nor works shifts has no such page.
static void show_service_lines(int col, int row) {
    const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, cell_obj_id(col, row));
    if (!svc) return;
    int type = is_shift_svc(svc) ? PAGE_SHIFT : is_call_svc(svc) ? PAGE_CALL : 0;
    if (!type) return;
    int id = svc->id, day = cell_obj_id(col, 0);
    if (!godpg(type, col)) return;
    // The page keeps its own period: it moves on to the block's day.
    if (day && (day < cpg->jd || day >= cpg->jd + cpg->ndays)) {
        uint8_t drawing = repaint_on;
        repaint_on = 0;
        int shown = scroll_period_to_day(day);
        repaint_on = drawing;
        if (shown) {
            compute_tallies(cpg->col_unit);
            view_layout(0);
            full_redraw();
        }
    }
    int at = 0;
    for (int r = 1; r <= page_row_count && !at; r++) {
        select_row(r);
        const service_rec *o = (const service_rec *)cur_row;
        if (o && (o->id == id || o->parent == id)) at = r;
    }
    int to = day ? day_to_column(day) : cursor_col;
    goto_cell(to >= 1 ? to : cursor_col, at ? at : cursor_row);
}

// From the all-staff view: the block page of the row's person's staff
// type in its own view, the cursor on the person at the cell's day.
static void show_person_type_page(int col, int row) {
    select_row(row);
    const obj_rec *who = cur_row;
    if (!who || find_obj(OBJ_STAFF, who->id) != who || !find_skill_page(who->kind_field)) return;
    int id = who->id, type = who->kind_field, day = col >= 1 ? cell_obj_id(col, 0) : 0;
    uint8_t drawing = repaint_on;
    repaint_on = 0;
    set_view_mode(view_before_all_staff());
    repaint_on = drawing;
    goto_skill_page(type, day, 0);
    int at = row_of_obj(id);
    if (at) goto_cell(cursor_col, at);
}

// A double click: a hot spot takes it, else a hidden InfoBox is shown;
// on a person's cell of a call schedule that person's view opens, and a
// beginner who double-clicks a cell is told to type instead; a rotation's
// cell of a block page shows its call or shift page, and a cell of the
// all-staff view the block page of the person's staff type.
static void on_double_click(intptr_t lparam) {
    int region = hot_spot_at(main_hwnd, lparam_x(lparam), lparam_y(lparam));
    if (region && hot_spot_click(region, HOT_DOUBLE)) return;
    if (request_entry_on()) { // one more left click, which steps the request
        press_is_double = 1;
        on_press(HOT_LEFT, lparam);
        press_is_double = 0;
        return;
    }
    if (!cpg) return;
    int det = tool_box_index("DET");
    if (det >= 0 && !*tool_boxes[det].open_flag) {
        do_command(CMD_INFOBOX, 0);
        return;
    }
    if (person_view) {
        on_press(HOT_LEFT, lparam);
        return;
    }
    hit_test_cell(lparam_x(lparam), lparam_y(lparam), 0);
    int kind = hit_col >= 1 && hit_row >= 0 ? cell_kind_at(hit_col, hit_row) : 0;
    if (!acad_sched && call_grid && kind == CK_PERSON) {
        // The view shows the selected row's person: the one in this cell
        // (an empty cell leaves the view its own choice).
        obj_rec *who = find_obj(OBJ_STAFF, cell_obj_id(hit_col, hit_row));
        if (who) cur_row = who;
        do_command(CMD_PERSON_VIEW, 0);
        return;
    }
    if (settings.skill_level >= 1 && (kind == CK_PERSON || kind == CK_SERVICE)) {
        msg_ok("Are you trying to enter something into this cell?\rIf so, just start typing...");
        return;
    }
    if (class_view && hit_row >= 1) {
        show_person_type_page(hit_col, hit_row);
        return;
    }
    if (block_page && kind == CK_SERVICE) show_service_lines(hit_col, hit_row);
}

// A typed character: in the person view's calendar it goes to the search
// by name; otherwise a printable one on a visible cursor cell that takes
// entries is queued again and cell entry starts; the editor it opens takes
// the character first.
static void on_char(uintptr_t ch, intptr_t lparam) {
    if (!cpg || ch < 32 || ch == 127) return;
    // A character typed with Ctrl (not AltGr) belongs to a key: Ctrl+= opens
    // the Rule Writer and never starts an entry in the cursor cell.
    if ((key_modifiers() & (KEY_MOD_CTRL | KEY_MOD_ALT)) == KEY_MOD_CTRL) return;
    // The person view showing one person's calendar: the letters typed find
    // a person by the beginning of the name.
    if (person_view && !person_table_view && ch > ' ' && ch < 127) {
        list_type_ahead((int)ch);
        return;
    }
    if (cursor_col < 0 || cursor_row < 0 || (calendar_view && cursor_col == 0)) return;
    int kind = cursor_col == 0 ? CK_PERSON : cursor_cell_kind();
    if (kind != CK_PERSON && kind != CK_SERVICE && kind != CK_CLINIC && kind != CK_GME) return;
    post_message(main_hwnd, MSG_CHAR, ch, lparam);
    infobox_match_hook = infobox_typed_match;
    enter_cell_text();
}

// An arrow key let go after it was held: its steps left the boxes as they
// were (refreshes wait while an arrow is down, so that a held key scrolls
// at its pace), so they catch up with the cursor now, once; the
// availability view follows after a pause, in case a key is pressed again.
static void arrow_released() {
    refresh_all_views();
    if (!highlight_applies()) timer_start(TIMER_ARROW_HELD, 400);
    refresh_find_dialog();
}

static intptr_t handle(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    int is_main = w == main_hwnd;
    // The print preview takes the window's painting, keys and mouse.
    if (is_main && preview_state && preview_message(msg, wparam, lparam)) return 0;
    switch (msg) {
    case MSG_COMMAND:
        return do_command(wparam, lparam);
    case MSG_CLOSE:
        if (!is_main) break;
        shell_flags = 0;
        shutdown_app(1);
        return 0;
    case MSG_ENDSESSION:
        if (is_main && wparam) {
            shell_flags |= SHELL_FINAL_PASS | SHELL_SESSION_END;
            end_session();
        }
        return 0;
    case MSG_MOVE:
        if (is_main) on_move(w);
        return 0;
    case MSG_SIZE:
        if (is_main) on_size(w);
        return 0;
    case MSG_PAINT:
        paint_main(w);
        return 0;
    case MSG_ERASEBKGND:
        return 1;
    case MSG_SYSCOLORCHANGE:
        sys_colors_changed = 1;
        return 0;
    case MSG_ACTIVATEAPP:
        if (is_main && wparam) support_activated();
        return 0;
    case MSG_NCMOUSEMOVE:
        tip_cancel();
        return 0;
    case MSG_NCLBUTTONDBLCLK:
        if (w == term_hwnd)
            terminal_clear();
        else if (is_main)
            show_window(w, is_maximized(w) ? SHOW_NORMAL : SHOW_MAXIMIZED);
        return 0;
    case MSG_SYSKEYDOWN:
        // Ctrl with Alt and a key comes as a system key.
        if (is_main && !drag_mode) support_key((int)wparam);
        return 0;
    case MSG_KEYDOWN:
        if (is_main && drag_mode) return 0; // keys wait until the drag is over
        if (is_main && support_key((int)wparam)) return 0;
        if (is_main && on_keydown(wparam)) return 0;
        if (is_main && cpg) {
            key_move((int)wparam, 1);
            return 0;
        }
        break;
    case MSG_KEYUP:
        if (is_main && wparam == VKEY_CONTROL && ctrl_deferred_old) assign_on_ctrl_release();
        if (is_main && wparam >= VKEY_LEFT && wparam <= VKEY_DOWN && arrow_held) arrow_released();
        break;
    case MSG_CHAR:
        tip_cancel();
        if (is_main && drag_mode) {
            // Any typed character ends the drag (Escape cancels it).
            drag_result = (uint8_t)wparam;
            drag_mode = 0;
            return 0;
        }
        if (is_main && wparam == VKEY_ESCAPE) {
            const char *dbg = getenv("DBG");
            if ((settings.dbg_force & 2) || (dbg && (dbg[0] == '1' || dbg[0] == '2' || dbg[0] == '8'))) {
                do_command(CMD_EXIT, 0);
                return 0;
            }
            if (sel_state) {
                keep_selection = 0;
                step_cursor(0, 0, STEP_MOVE);
                refresh_all_views();
            }
            return 0;
        }
        if (is_main) on_char(wparam, lparam);
        return 0;
    case MSG_TIMER:
        if (wparam != TIMER_STATUS) timer_kill(w, (unsigned)wparam);
        run_timer((unsigned)wparam);
        return 0;
    case MSG_INITMENUPOPUP:
        return update_menus((menu_rec *)wparam, (int)lparam);
    case MSG_MENUCHAR:
        return 0;
    case MSG_MEASUREITEM:
        if (is_main && lparam && ((measure_item_rec *)lparam)->kind == OWNER_MENU)
            return menu_item_size((measure_item_rec *)lparam);
        break;
    case MSG_DRAWITEM:
        if (is_main && lparam && ((draw_item_rec *)lparam)->kind == OWNER_MENU)
            return draw_menu_item((const draw_item_rec *)lparam);
        break;
    case MSG_MOUSEMOVE:
        if (is_main && drag_mode) {
            drag_mouse(lparam);
            return 0;
        }
        if (is_main) update_hover_cursor(w, lparam);
        return 0;
    case MSG_HSCROLL:
    case MSG_VSCROLL:
        if (is_main) scroll_command((int)wparam, msg);
        return 0;
    case MSG_MOUSEWHEEL:
        if (is_main) wheel_rows((int16_t)((wparam >> 16) & 0xFFFF));
        return 0;
    case MSG_LBUTTONDOWN:
    case MSG_RBUTTONDOWN:
        tip_cancel();
        cancelled = 0;
        if (is_main) on_press(msg == MSG_LBUTTONDOWN ? HOT_LEFT : HOT_RIGHT, lparam);
        return 0;
    case MSG_LBUTTONUP:
        if (is_main && drag_mode) {
            drag_x = lparam_x(lparam), drag_y = lparam_y(lparam);
            drag_mouse(lparam);
            drag_drop_mods = message_mods();
            drag_mode = 0; // the drop follows in the drag's caller
            return 0;
        }
        if (is_main) on_release(lparam);
        return 0;
    case MSG_LBUTTONDBLCLK:
        if (is_main) on_double_click(lparam);
        return 0;
    case MSG_RBUTTONDBLCLK:
        if (is_main && person_view) on_press(HOT_LEFT, lparam);
        return 0;
    case MSG_DESTROY:
        if (is_main) main_hwnd = nullptr;
        if (w == tip_hwnd) tip_hwnd = nullptr;
        return 0;
    }
    intptr_t r = default_window_proc(w, msg, wparam, lparam);
    if (msg == MSG_NCHITTEST) nc_hit = (unsigned char)r;
    return r;
}

intptr_t main_wnd_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    wndproc_depth++;
    intptr_t r = 0;
    if (w == main_hwnd && is_user_input(msg)) {
        stamp_user_input(msg);
        idle_check(IDLE_ACTIVITY);
    }
    if (w == main_hwnd && msg >= MSG_MOUSEMOVE && msg <= MSG_RBUTTONDBLCLK) mouse_pos_from_lparam(lparam);
    // While the tutorial's panel is up the user's clicks and keys here are
    // swallowed; its control messages go to the engine.
    if (w == main_hwnd && tutorial_input_filter(w, msg))
        r = 0;
    else if (is_tutorial_msg(msg))
        r = handle_tutorial_msg(w, msg, wparam, lparam);
    else if (!(editor_drawing && w == main_hwnd && editor_key_handler(w, msg, wparam, lparam)))
        r = handle(w, msg, wparam, lparam);
    wndproc_depth--;
    // A message sent from inside a print job (the caption that follows
    // the printed view) must not end the job's target: the rest of the
    // sheet would draw on the screen. Nor may one sent from inside a page
    // repaint that another window's procedure started (a box that shows
    // another person): the rest of the page would take a fresh context,
    // the title in its stock bold font.
    if (wndproc_depth == 0 && busy_depth == 0 && page_paint_depth == 0) end_window_targets();
    return r;
}
