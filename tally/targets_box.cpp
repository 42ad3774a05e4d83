// The "Workload targets" box. See targets_box.h.
//
// The grid lists one row per staff type with two value columns, the
// target and its tolerance ("±"), read from the table in use (the shared
// table in call schedules, the side boxes' service's in block schedules).
// A typed digit grows the current cell's text and stores its number at
// once; the recount waits for a pause (timer 27), so that typing 5 and 0
// recounts once.
#include "tally/targets_box.h"
#include "rules/travel_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "rules/side_box.h"
#include "schedfile/header.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/dialog_layout.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "tally/box_refresh.h"
#include "tally/compute.h"
#include "tally/period_box.h"
#include "tally/targets.h"
#include "tally/view_period.h"

win_rec *targets_hwnd;
grid_edit_rec targets_grid = {0, 0, -1, 2, 0, {0, 0, 0, 0}};

enum {
    EDIT_MAX = 4,   // digits of a cell
    SMALL_STEP = 1, // the spinner's step
    LARGE_STEP = 5, // after ten repeats of a held button
    SLOW_SPINS = 10,
    VALUE_MAX = 500,
    TARGET_TIMER_MS = 1000,
};

static char edit_text[EDIT_MAX + 1];
static int spin_count;

// ============================================================================
// The grid's rows
// ============================================================================

static win_rec *grid_list() {
    return targets_hwnd ? get_item(targets_hwnd, TGB_LIST) : nullptr;
}

// The table entry of a staff type, -1 when it is not in the table.
static int entry_of(const int16_t *t, int type) {
    if (!t) return -1;
    for (int i = 0; i < TARGET_USED && t[i]; i++)
        if (t[i] == type) return i;
    return -1;
}

// The staff type of a row of the list, null when none.
static skill_rec *row_type(int row) {
    win_rec *list = grid_list();
    if (!list || row < 0 || row >= list_count(list)) return nullptr;
    char name[NAME_SIZE];
    list_get_text(list, row, name, sizeof name);
    for (obj_rec *o = skill_list; o; o = o->next)
        if (strcmp(o->name, name) == 0) return (skill_rec *)o;
    return nullptr;
}

// One row per staff type; the item data is the type's index in the
// table's ids, -1 when absent. The selection is kept.
static void fill_grid_list() {
    win_rec *list = grid_list();
    if (!list) return;
    const int16_t *t = target_table_in_use(0);
    int sel = list_get_sel(list);
    list_reset(list);
    for (obj_rec *o = skill_list; o; o = o->next) {
        int k = list_add(list, o->name);
        list_set_data(list, k, entry_of(t, o->id));
    }
    int n = list_count(list);
    if (sel < 0 || sel >= n) sel = n > 0 ? 0 : LIST_NONE;
    list_set_sel(list, sel);
    targets_grid.row = sel;
    targets_grid.item_data = sel >= 0 ? (int)list_get_data(list, sel) : -1;
}

// The current cell's value: 0 for a row not yet in the table.
static int cell_value() {
    const int16_t *t = target_table_in_use(0);
    skill_rec *k = row_type(targets_grid.row);
    int i = k ? entry_of(t, k->id) : -1;
    if (i < 0) return 0;
    return t[TARGET_IDS * (1 + targets_grid.col) + i];
}

// ============================================================================
// Storing
// ============================================================================

int grid_list_store(int value) {
    skill_rec *k = row_type(targets_grid.row);
    int16_t *t = target_table_in_use(1);
    if (!k || !t) return 0;
    int i = entry_of(t, k->id);
    if (i < 0) {
        for (int j = 0; j < TARGET_USED && i < 0; j++)
            if (!t[j]) i = j;
        if (i < 0) {
            msg_ok("The workload target table is full: it holds 50 staff types.");
            return 0;
        }
        t[i] = (int16_t)k->id;
    }
    int16_t &cell = t[TARGET_IDS * (1 + targets_grid.col) + i];
    if (cell != value) {
        cell = (int16_t)value;
        mark_modified();
    }
    clear_target_cache();
    targets_grid.item_data = i;
    refresh_targets_box();
    timer_start(TIMER_TARGETS, TARGET_TIMER_MS);
    return 1;
}

void grid_list_spin(int dir) {
    if (!dir) {
        spin_count = 0;
        return;
    }
    int step = ++spin_count > SLOW_SPINS ? LARGE_STEP : SMALL_STEP;
    int v = cell_value() + dir * step;
    v = v < 0 ? 0 : v > VALUE_MAX ? VALUE_MAX : v;
    edit_text[0] = 0;
    grid_list_store(v);
}

void targets_timer() {
    clear_target_cache();
    if (cpg) compute_tallies(cpg->col_unit);
    refresh_all_views();
    if (main_hwnd) invalidate_rect(main_hwnd, nullptr, 0);
}

// ============================================================================
// Keys
// ============================================================================

// Moves a grid's current cell; a new cell starts with an empty text.
static void move_cell(win_rec *list, grid_edit_rec *g, char *text, int col, int row) {
    int n = list ? list_count(list) : 0;
    if (n <= 0) return;
    if (col >= g->cols) {
        col = 0;
        row++;
    }
    if (col < 0) col = 0;
    row = row < 0 ? 0 : row >= n ? n - 1 : row;
    g->col = col;
    if (row != g->row) list_set_sel(list, row);
    g->row = row;
    g->item_data = (int)list_get_data(list, row);
    text[0] = 0;
    invalidate_rect(list, nullptr, 0);
}

int grid_list_key(unsigned key, char *text, int max_len, int columns, win_rec *box, win_rec *list,
                  grid_edit_rec *state) {
    if (!box || !list || !text || !state || max_len < 1) return GRID_KEY_NONE;
    state->cols = columns;
    size_t len = strlen(text);
    if (key >= '0' && key <= '9') {
        // At the length limit the last digit is replaced.
        if (len >= (size_t)max_len) len = (size_t)max_len - 1;
        text[len] = (char)key;
        text[len + 1] = 0;
        return GRID_KEY_TEXT;
    }
    switch (key) {
    case VKEY_BACK:
        if (len) text[len - 1] = 0;
        return GRID_KEY_TEXT;
    case VKEY_DELETE:
        text[0] = 0;
        return GRID_KEY_TEXT;
    case VKEY_ESCAPE:
        if (main_hwnd) set_focus(main_hwnd);
        return GRID_KEY_MOVED;
    case VKEY_TAB:
        move_cell(list, state, text, state->col + 1, state->row);
        return GRID_KEY_MOVED;
    case VKEY_LEFT:
        move_cell(list, state, text, state->col - 1, state->row);
        return GRID_KEY_MOVED;
    case VKEY_RIGHT:
        if (state->col + 1 < columns) move_cell(list, state, text, state->col + 1, state->row);
        return GRID_KEY_MOVED;
    case VKEY_UP:
        move_cell(list, state, text, state->col, state->row - 1);
        return GRID_KEY_MOVED;
    case VKEY_DOWN:
        move_cell(list, state, text, state->col, state->row + 1);
        return GRID_KEY_MOVED;
    }
    return GRID_KEY_NONE;
}

// The travel time box's grid: one value column, the minutes of the picked
// row.
static grid_edit_rec travel_grid = {0, 0, -1, 1, 0, {0, 0, 0, 0}};
static char travel_text[EDIT_MAX + 1];

int grid_list_set_value(win_rec *box, unsigned key) {
    if (!box) return 0;
    if (box == targets_hwnd) {
        int r = grid_list_key(key, edit_text, EDIT_MAX, targets_grid.cols, box, grid_list(), &targets_grid);
        if (r == GRID_KEY_TEXT) {
            // Storing refreshes the box, which starts a new text: keep it.
            char keep[EDIT_MAX + 1];
            snprintf(keep, sizeof keep, "%s", edit_text);
            grid_list_store(atoi(keep));
            snprintf(edit_text, sizeof edit_text, "%s", keep);
        }
        return r != GRID_KEY_NONE;
    }
    if (box == travel_hwnd) {
        win_rec *list = get_item(box, TT_LIST);
        int sel = list ? list_get_sel(list) : -1;
        // A row picked by the mouse starts a new text.
        if (sel != travel_grid.row) travel_text[0] = 0;
        travel_grid.row = sel < 0 ? 0 : sel;
        int r = grid_list_key(key, travel_text, EDIT_MAX, 1, box, list, &travel_grid);
        if (r == GRID_KEY_TEXT) set_picked_travel_minutes(atoi(travel_text));
        return r != GRID_KEY_NONE;
    }
    return 0;
}

// ============================================================================
// Drawing
// ============================================================================

// The value columns' edges from the row's width: two columns of three
// digit widths plus 14 pixels at the right.
static void set_edges(dc_rec *dc, int left, int right) {
    int w = 0, h = 0;
    dc_text_extent(dc, "000", 3, &w, &h);
    targets_grid.col_width = w + 14;
    targets_grid.edges[2] = right;
    targets_grid.edges[1] = right - targets_grid.col_width;
    targets_grid.edges[0] = targets_grid.edges[1] - targets_grid.col_width;
    if (targets_grid.edges[0] < left) targets_grid.edges[0] = left;
}

// The spinner stands just left of the selected row's value columns, so
// that the cell it steps is in sight beside it. The columns' edges are
// those the rows were last drawn with (from a row's left end).
static void place_spinner() {
    win_rec *l = grid_list();
    rect_rec row;
    int sel = l ? list_get_sel(l) : -1;
    if (sel < 0 || !targets_grid.edges[0] || list_item_rect(l, sel, &row) <= 0) return;
    point_rec at{row.left + targets_grid.edges[0], (row.top + row.bottom) / 2};
    if (!client_to_screen(l, &at)) return;
    const int spinner[1] = {TGB_SPIN};
    place_beside_row(targets_hwnd, spinner, 1, at.x, at.y);
}

// The column heads ("Target", the tolerance's sign) stand centred over
// their value columns, at the height the template gave them: the columns
// are laid out at the list's right edge when the rows are drawn.
static void place_column_heads() {
    win_rec *l = grid_list();
    rect_rec row;
    if (!l || !targets_grid.edges[1] || list_item_rect(l, 0, &row) <= 0) return;
    const int heads[2] = {TGB_TARGET_HEAD, TGB_TOL_HEAD};
    for (int c = 0; c < 2; c++) {
        point_rec mid{row.left + (targets_grid.edges[c] + targets_grid.edges[c + 1]) / 2, 0};
        if (client_to_screen(l, &mid)) centre_dlg_item(targets_hwnd, heads[c], mid.x);
    }
}

static void draw_grid_row(const draw_item_rec *di) {
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    // The row ends where the list's client area does, so that both value
    // columns stay in sight beside its scroll bar.
    rect_rec r = di->rect;
    rect_rec client;
    if (get_client_rect(di->control, &client) && client.right > r.left && client.right < r.right)
        r.right = client.right;
    int selected = (int)di->item_id == list_get_sel(di->control);
    set_edges(dc, r.left, r.right);
    if (selected) place_spinner();
    if (di->item_id == 0) place_column_heads();
    gdi_obj *back = gdi_create_solid_brush(selected ? rgb_color(220, 232, 255) : rgb_color(255, 255, 255));
    dc_fill_rect(dc, r.left, r.top, r.right, r.bottom, back);
    gdi_delete_object(back);
    gdi_obj *grey = gdi_create_pen(PEN_SOLID, 1, rgb_color(192, 192, 192));
    gdi_obj *old_pen = dc_select_object(dc, grey);
    for (int k = 0; k < 2; k++) {
        dc_move_to(dc, targets_grid.edges[k], r.top);
        dc_line_to(dc, targets_grid.edges[k], r.bottom);
    }
    dc_move_to(dc, r.left, r.bottom - 1);
    dc_line_to(dc, r.right, r.bottom - 1);
    dc_select_object(dc, old_pen);
    gdi_delete_object(grey);

    dc_set_bk_mode(dc, BK_TRANSPARENT);
    int w = 0, h = 0;
    dc_text_extent(dc, "0", 1, &w, &h);
    int y = r.top + (r.bottom - r.top - h) / 2;
    char name[NAME_SIZE];
    list_get_text(di->control, (int)di->item_id, name, sizeof name);
    skill_rec *k = nullptr;
    for (obj_rec *o = skill_list; o && !k; o = o->next)
        if (strcmp(o->name, name) == 0) k = (skill_rec *)o;
    dc_set_text_color(dc, rgb_color(0, 0, 0));
    dc_set_text_align(dc, TEXT_ALIGN_LEFT | TEXT_ALIGN_TOP);
    dc_text_out(dc, r.left + 3, y, name, (int)strlen(name));
    const int16_t *t = target_table_in_use(0);
    int i = k ? entry_of(t, k->id) : -1;
    dc_set_text_align(dc, TEXT_ALIGN_RIGHT | TEXT_ALIGN_TOP);
    for (int c = 0; c < 2; c++) {
        int v = i >= 0 ? t[TARGET_IDS * (1 + c) + i] : 0;
        char s[16];
        snprintf(s, sizeof s, "%d", v);
        dc_set_text_color(dc, v ? rgb_color(0, 0, 0) : rgb_color(128, 128, 128));
        dc_text_out(dc, targets_grid.edges[c + 1] - 4, y, s, (int)strlen(s));
    }
    if (selected && get_active_window() == targets_hwnd) {
        gdi_obj *red = gdi_create_pen(PEN_SOLID, 2, rgb_color(255, 0, 0));
        gdi_obj *was = dc_select_object(dc, red);
        gdi_obj *hollow = dc_select_object(dc, gdi_stock_object(STOCK_NULL_BRUSH));
        int c = targets_grid.col;
        dc_rectangle(dc, targets_grid.edges[c] + 1, r.top + 1, targets_grid.edges[c + 1], r.bottom);
        dc_select_object(dc, hollow);
        dc_select_object(dc, was);
        gdi_delete_object(red);
    }
    dc_release_window(dc);
}

// The value column under the mouse, from the stored edges.
static void grid_hit_cell() {
    win_rec *list = grid_list();
    if (!list) return;
    point_rec p = cursor_pos();
    screen_to_client(list, &p);
    if (targets_grid.edges[1] && p.x >= targets_grid.edges[1])
        targets_grid.col = 1;
    else if (targets_grid.edges[0] && p.x >= targets_grid.edges[0])
        targets_grid.col = 0;
    targets_grid.row = list_get_sel(list);
    targets_grid.item_data = targets_grid.row >= 0 ? (int)list_get_data(list, targets_grid.row) : -1;
    edit_text[0] = 0;
    invalidate_rect(list, nullptr, 0);
}

// ============================================================================
// Refresh and the procedure
// ============================================================================

int refresh_targets_box() {
    win_rec *w = targets_hwnd;
    if (!w) return 0;
    char t[NAME_SIZE + 40];
    service_rec *owner = acad_sched ? side_box_shift(1) : nullptr;
    if (acad_sched)
        snprintf(t, sizeof t, "%s %s", owner ? owner->name : "--", "Workload targets");
    else
        snprintf(t, sizeof t, "Workload targets");
    set_window_text(w, t);
    if (!acad_sched && settings.targets_by_page_set && sch_hdr.gtar_preset != sch_hdr.cose[0])
        load_page_targets(sch_hdr.gtar_preset, sch_hdr.cose[0]);
    win_rec *pset = get_item(w, TGB_PAGE_SET);
    if (pset) show_window(pset, acad_sched ? SHOW_HIDE : SHOW_NORMAL);
    set_text_if_changed(pset, settings.targets_by_page_set ? "Page sets: On" : "Page sets: Off");
    page_rec *tp = class_view ? find_tally_page() : cpg;
    const char *unit = tp && tp->tallies_hours ? "Hours" : "Shifts";
    if (settings.target_days_on && settings.target_days > 0)
        snprintf(t, sizeof t, "%s per %d days...", unit, settings.target_days);
    else
        snprintf(t, sizeof t, "%s per %s...", unit, tp && tp->frame[FR_KIND] == 0 ? "rotation" : "month");
    set_text_if_changed(get_item(w, TGB_PERIOD), t);
    set_text_if_changed(get_item(w, TGB_TOL_HEAD), "\xb1");
    fill_grid_list();
    enable_dlg_item(w, TGB_LIST, target_table_in_use(0) != nullptr || !acad_sched);
    return 0;
}

static intptr_t targets_box_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        targets_hwnd = w;
        targets_grid.col = 0;
        edit_text[0] = 0;
        set_item_tip(w, TGB_PAGE_SET, "Make targets relative to Content Box page sets", nullptr);
        refresh_targets_box();
        return 1;
    case MSG_SIZE:
        save_box_size(w, settings.target_size);
        return 1;
    case MSG_MOVE:
        save_box_pos(w, settings.target_pos);
        return 1;
    case MSG_CLOSE:
        close_targets_box();
        return 1;
    case MSG_VSCROLL: {
        int code = (int)(wparam & 0xffff);
        if (code == SCROLL_LINEUP) grid_list_spin(1);
        if (code == SCROLL_LINEDOWN) grid_list_spin(-1);
        if (code == SCROLL_ENDSCROLL) grid_list_spin(0);
        return 1;
    }
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id != TGB_LIST) return 0;
        draw_grid_row(di);
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == TGB_LIST && code == LIST_SELCHANGE) {
            grid_hit_cell();
            return 1;
        }
        if (id == TGB_PERIOD) {
            open_view_period_box();
            return 1;
        }
        if (id == TGB_PAGE_SET) {
            settings.targets_by_page_set = settings.targets_by_page_set ? 0 : 1;
            if (settings.targets_by_page_set) {
                store_page_targets(sch_hdr.cose[0]);
                sch_hdr.gtar_preset = sch_hdr.cose[0];
            }
            mark_modified();
            refresh_all_views();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void open_targets_box() {
    open_box_once(&targets_hwnd, "TARGET", "Workload Targets box", targets_box_proc, &settings.target_open);
}

void close_targets_box() {
    close_box(&targets_hwnd, &settings.target_open);
}
