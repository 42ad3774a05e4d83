// The cursor cell of the grid and the range selection.
//
// The cursor is (cursor_col, cursor_row) of the current page: column 0 is
// the row-heading column, row 0 the heading row. A step moves it and
// scrolls the page so it stays visible; the cost that shapes the code is
// the repaint: a one-cell step repaints the rectangle of its two cells, a
// selection step only the band of the side that moved, and the panels are
// refreshed only when the cell's entry or kind could have changed what
// they show.
//
// Sections: state and helpers; clamping and scrolling; the step; the range
// selection; keys; finding cells and advancing; scroll bars and places.
#include "views/cursor.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/entry.h"
#include "model/objects.h"
#include "model/periods.h"
#include "model/range_sel.h"
#include "model/records.h"
#include "model/row_list.h"
#include "model/references.h"
#include "model/remove.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/request_entry.h"
#include "schedfile/paste_setter.h"
#include "schedfile/save.h"
#include "model/shell_hooks.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/box_refresh.h"
#include "views/calendar.h"
#include "views/cell_marks.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/person_view.h"
#include "views/redraw.h"
#include "views/text_layout.h"
#include "views/toolbar.h"
#include "views/view_layout.h"

// ===========================================================================
// State and helpers
// ===========================================================================

unsigned char keep_selection, select_hold, arrow_key, in_key_move, view_scrolled, cursor_moving,
    advance_pending;
int key_cursor[2];
int (*block_date_key_hook)(int key);
int (*pending_requests_key_hook)(int ch);
int (*split_cell_delete_hook)();
int (*clinic_cell_delete_hook)(int mode);
char selection_caption[64];

namespace {

int vis_c, vis_r; // the visible counts of the step under way

int recount() {
    vis_c = count_visible_columns();
    vis_r = count_visible_rows();
    return vis_c;
}

int any_arrow_down() {
    for (int vk = VKEY_LEFT; vk <= VKEY_DOWN; vk++)
        if (key_state(vk) & 0x8000) return 1;
    return 0;
}

int shift_held() {
    return (message_mods() & MOD_SHIFT) != 0;
}

int ctrl_held() {
    return (message_mods() & MOD_CONTROL) != 0;
}

void repaint_cell(int col, int row) {
    redraw_cells(col, row, col, row);
}

// Repaints from one cell to another (either order).
void repaint_span(int c1, int r1, int c2, int r2) {
    redraw_cells(c1 < c2 ? c1 : c2, r1 < r2 ? r1 : r2, c1 < c2 ? c2 : c1, r1 < r2 ? r2 : r1);
}

// A cell with its highlighted column or row, where the day or row
// highlight covers it.
void repaint_cell_hl(int col, int row) {
    if (settings.hl_day && col > 0) redraw_cells(col, 1, col, page_row_count);
    if (settings.hl_row && row > 0) redraw_cells(1, row, page_col_count, row);
    repaint_cell(col, row);
}

int in_selection(int col, int row) {
    int r[4];
    if (!range_selection(r)) return 0;
    return col >= r[0] && col <= r[2] && row >= r[1] && row <= r[3];
}

} // namespace

// ===========================================================================
// Clamping and scrolling
// ===========================================================================

void clear_range_selection(int first_step) {
    if (first_step) {
        select_hold++;
        step_cursor(0, 0, 0);
        select_hold--;
    }
    sel_state = 0;
    selection_caption[0] = 0;
}

int check_row_scroll(int relayout) {
    if (!cpg || calendar_view) return 0;
    recount();
    int margin = relayout && vis_r > 10 ? vis_r - 2 : 0;
    int limit = page_row_count > 2 ? page_row_count - 2 : page_row_count;
    if (cpg->scrly >= 0 && cpg->scrly + margin <= limit) return 0;
    cpg->scrly = 0;
    cursor_col = cursor_row = 1;
    if (relayout) view_layout(0);
    return 1;
}

int clamp_cursor(int bits) {
    if (!cpg) return 0;
    if (calendar_view) return cal_clamp_cursor(bits);
    int col = cursor_col, row = cursor_row, sx = cpg->scrlx, sy = cpg->scrly;
    if (cursor_col > table_col_count) cursor_col = table_col_count;
    if (cursor_row > table_row_count) cursor_row = table_row_count;
    if (cursor_col < 0) cursor_col = 0;
    if (cursor_row < 0) cursor_row = 0;
    if (cursor_col == 0 && cursor_row == 0) cursor_row = table_row_count > 0 ? 1 : 0;
    recount();
    if (bits & 1) {
        // Into the visible window: the first and last shown column and row.
        if (cursor_col > 0 && cursor_col <= cpg->scrlx) cursor_col = cpg->scrlx + 1;
        if (cursor_row > 0 && cursor_row <= cpg->scrly) cursor_row = cpg->scrly + 1;
        if (vis_c > 0 && cursor_col > cpg->scrlx + vis_c) cursor_col = cpg->scrlx + vis_c;
        if (vis_r > 0 && cursor_row > cpg->scrly + vis_r) cursor_row = cpg->scrly + vis_r;
    }
    if (bits & 2) {
        if (cursor_row > 0 && cursor_row <= cpg->scrly) cpg->scrly = cursor_row - 1;
        if (vis_r > 0 && cursor_row > cpg->scrly + vis_r) cpg->scrly = cursor_row - vis_r;
        if (cursor_col > 0 && cursor_col <= cpg->scrlx) cpg->scrlx = cursor_col - 1;
        if (vis_c > 0 && cursor_col > cpg->scrlx + vis_c) cpg->scrlx = cursor_col - vis_c;
        if (cpg->scrlx < 0) cpg->scrlx = 0;
        if (cpg->scrly < 0) cpg->scrly = 0;
    }
    return col != cursor_col || row != cursor_row || sx != cpg->scrlx || sy != cpg->scrly;
}

// ===========================================================================
// The range selection
// ===========================================================================

namespace {

void set_selection_caption() {
    int r[4];
    selection_caption[0] = 0;
    if (!range_selection(r)) return;
    snprintf(selection_caption, sizeof selection_caption, "Selected  %d x %d  cells", r[2] - r[0] + 1,
             r[3] - r[1] + 1);
}

// A Shift step from (oc, orow): the corner follows the cursor and only
// what changed is repainted.
void grow_selection(int oc, int orow) {
    if (sel_state != 1) {
        sel_state = 255;
        if (settings.hl_match) refresh_highlight(0);
        if (settings.hl_day || settings.hl_row) repaint_cell_hl(oc, orow);
        sel_anchor_col = sel_end_col = oc;
        sel_anchor_row = sel_end_row = orow;
        sel_state = 1;
    }
    if (sel_anchor_col < 1) sel_anchor_col = 1;
    if (sel_anchor_row < 1) sel_anchor_row = 1;
    if (sel_end_col < 1) sel_end_col = 1;
    if (sel_end_row < 1) sel_end_row = 1;
    int old[4];
    range_selection(old);
    sel_end_col = cursor_col < 1 ? 1 : cursor_col;
    sel_end_row = cursor_row < 1 ? 1 : cursor_row;
    int now[4];
    range_selection(now);
    int changed = 0, side = -1;
    for (int i = 0; i < 4; i++)
        if (old[i] != now[i]) changed++, side = i;
    if (changed == 0) {
        repaint_cell(oc, orow);
    } else if (changed == 1) {
        // The band between the side's old and new place, across the old extent.
        int grew = side < 2 ? now[side] < old[side] : now[side] > old[side];
        if (side == 0 || side == 2)
            repaint_span(old[side], old[1], now[side], old[3]);
        else
            repaint_span(old[0], old[side], old[2], now[side]);
        if (grew)
            repaint_cell(oc, orow);
        else
            repaint_cell(cursor_col, cursor_row);
    } else {
        int c1 = old[0] < now[0] ? old[0] : now[0], r1 = old[1] < now[1] ? old[1] : now[1];
        int c2 = old[2] > now[2] ? old[2] : now[2], r2 = old[3] > now[3] ? old[3] : now[3];
        redraw_cells(c1, r1, c2, r2);
    }
    set_selection_caption();
}

// A plain move ends the selection and repaints its cells.
void end_selection_for_move(int oc, int orow, int scrolled) {
    int r[4];
    range_selection(r);
    sel_state = 0;
    selection_caption[0] = 0;
    if (!scrolled) redraw_cells(r[0], r[1], r[2], r[3]);
    if (!(oc >= r[0] && oc <= r[2] && orow >= r[1] && orow <= r[3])) repaint_cell(oc, orow);
    if (settings.hl_day || settings.hl_row) repaint_cell_hl(cursor_col, cursor_row);
}

// ===========================================================================
// The step
// ===========================================================================

// What follows a move: the repaint of the cells it changed and the refresh.
void after_move(int oc, int orow) {
    cursor_moving = 1;
    int old_id = cell_obj_id(oc, orow), new_id = cell_obj_id(cursor_col, cursor_row);
    int old_kind = cell_kind_at(oc, orow), new_kind = cell_kind_at(cursor_col, cursor_row);
    if (old_kind == CK_DATE && new_kind == CK_DATE) date_heading_steps++;
    int dc = cursor_col - oc, dr = cursor_row - orow;
    int one_step = (dc == 0 && (dr == 1 || dr == -1)) || (dr == 0 && (dc == 1 || dc == -1));
    cursor_step_redraw = 1;
    if (sel_state == 1) {
        if (!in_selection(cursor_col, cursor_row)) repaint_cell(cursor_col, cursor_row);
    } else if (!one_step || (block_page && cursor_row == 0)) {
        repaint_cell_hl(oc, orow);
        repaint_cell_hl(cursor_col, cursor_row);
    } else {
        if (old_id != new_id && settings.hl_match) refresh_highlight(0);
        if ((settings.hl_day && dc) || (settings.hl_row && dr)) {
            if (dc)
                redraw_cells(oc < cursor_col ? oc : cursor_col, 1, oc < cursor_col ? cursor_col : oc,
                             page_row_count);
            if (dr)
                redraw_cells(1, orow < cursor_row ? orow : cursor_row, page_col_count,
                             orow < cursor_row ? cursor_row : orow);
        } else {
            repaint_span(oc, orow, cursor_col, cursor_row);
        }
    }
    cursor_step_redraw = 0;
    // In the person table the cursor row's person is the person shown (and
    // the one whose requests the keys and clicks set).
    // A change of person refreshes the boxes already.
    int refreshed =
        person_view && person_table_view && (swapped_axes ? dc : dr) && infobox_set_staff(nullptr);
    int quiet = !old_id && !new_id && old_kind == new_kind && dr == 0 && !cursor_split_kind() &&
                !(svc_rows && (new_kind == CK_PERSON || new_kind == CK_CLINIC));
    if (!quiet) {
        if (!refreshed) refresh_all_views();
        refresh_find_for_cursor();
    }
    cursor_moving = 0;
}

} // namespace

int step_cursor(int dx, int dy, int flags) {
    if (!cpg) return 0;
    tip_cancel();
    if (calendar_view) return cal_step_cursor(dx, dy, flags & (STEP_MOVE | STEP_SCROLL));
    int oc = cursor_col, orow = cursor_row, sx = cpg->scrlx, sy = cpg->scrly;
    recount();
    if (flags & STEP_MOVE) {
        int col = cursor_col + dx, row = cursor_row + dy;
        if (dx > 0 && col >= 1 && col <= cpg->scrlx) col = cpg->scrlx + 1;
        if (dy > 0 && row >= 1 && row <= cpg->scrly) row = cpg->scrly + 1;
        if ((flags & STEP_PAGING) && dy < 0) {
            if (cursor_row > 1 && row < 1) {
                row = 1;
                cpg->scrly = 0;
            }
        }
        if ((flags & STEP_PAGING) && cursor_row == 0 && row > 1) row++;
        cursor_col = col;
        cursor_row = row;
        clamp_cursor(2);
    } else if (flags & STEP_SCROLL) {
        int max_x = page_col_count + clinic_display_mode() - vis_c;
        int max_y = page_row_count + add_row_room - vis_r;
        cpg->scrlx += dx;
        cpg->scrly += dy;
        if (cpg->scrlx > max_x) cpg->scrlx = max_x;
        if (cpg->scrly > max_y) cpg->scrly = max_y;
        if (cpg->scrlx < 0) cpg->scrlx = 0;
        if (cpg->scrly < 0) cpg->scrly = 0;
    }
    arrow_held = (unsigned char)any_arrow_down();
    int scrolled = sx != cpg->scrlx || sy != cpg->scrly;
    view_scrolled = (unsigned char)scrolled;
    if (!select_hold && shift_held() && (flags & STEP_MOVE)) {
        if (oc != cursor_col || orow != cursor_row || sel_state != 1) grow_selection(oc, orow);
    } else if ((flags & STEP_MOVE) && !keep_selection && sel_state == 1) {
        end_selection_for_move(oc, orow, scrolled);
    }
    uint8_t drawing = repaint_on;
    if (scrolled) {
        if (arrow_held) {
            repaint_on = 0;
            refresh_highlight(0);
            repaint_on = drawing;
        }
        rect_rec clip = client_rect;
        if (scroll_tracking) clip.top = toolbar_h + 2;
        draw_begin(nullptr);
        set_clip_r(&clip);
        full_redraw();
        draw_end();
        if (hscroll_bar) set_scroll_pos(hscroll_bar, BAR_CTL, cpg->scrlx, 1);
        if (vscroll_bar) set_scroll_pos(vscroll_bar, BAR_CTL, cpg->scrly, 1);
        repaint_on = 0; // the page was just painted whole
    }
    arrow_key = 0;
    int moved = oc != cursor_col || orow != cursor_row;
    if (moved) after_move(oc, orow);
    repaint_on = drawing;
    return moved;
}

int goto_cell(int col, int row) {
    if (!cpg) return 0;
    if (col < 0 || row < 0) col = row = 0;
    int dx = col - cursor_col, dy = row - cursor_row;
    if (col == 0 && row == 0) {
        // The corner: the clamp turns it into (0, 1).
        dx = -cursor_col;
        dy = -cursor_row;
    }
    return step_cursor(dx, dy, STEP_MOVE | STEP_SCROLL);
}

// ===========================================================================
// Keys
// ===========================================================================

namespace {

// Delete and Backspace on the cursor cell.
// The person table with a selection: every selected cell's request code is
// cleared, row by row, each row's person taken for its cells, with drawing
// off until the selection is repainted. Returns 0 without a selection.
static int clear_selected_requests() {
    int r[4];
    if (!person_table_view || !range_selection(r)) return 0;
    int keep_col = cursor_col, keep_row = cursor_row, keep_person = person_view;
    unsigned char on = repaint_on;
    repaint_on = 0;
    for (int row = r[1]; row <= r[3]; row++) {
        obj_rec *o = cell_obj(0, row);
        if (!o || find_obj(OBJ_STAFF, o->id) != o) continue;
        person_view = o->id;
        cursor_row = row;
        for (int col = r[0]; col <= r[2]; col++) {
            cursor_col = col;
            set_request_code(3, 1);
        }
    }
    cursor_col = keep_col;
    cursor_row = keep_row;
    person_view = keep_person;
    repaint_on = on;
    redraw_cells(r[0], r[1], r[2], r[3]);
    return 1;
}

// The person of a condensed row's cell when the row's own line is empty
// that day: the first of the service's lines that holds someone (0 none).
static int condensed_cell_person(int col, int row) {
    if (!(call_page || shift_page) || col < 1 || row < 1) return 0;
    select_row(row);
    service_rec *line =
        cur_row && find_obj(OBJ_LINE, cur_row->id) == cur_row ? (service_rec *)cur_row : nullptr;
    day_array_rec *arrays[LINKED_MAX];
    int n = line ? linked_service_rows(line, arrays, 0, nullptr, nullptr) : 0;
    int index = column_day_index(col);
    for (int k = 0; k < n && index >= 1 && index <= DAY_LAST_INDEX; k++)
        if (arrays[k] && arrays[k]->v[index] > 0 && find_obj(OBJ_STAFF, arrays[k]->v[index]))
            return arrays[k]->v[index];
    return 0;
}

void clear_cursor_cell() {
    // In the person view Delete clears the requests of a selection in the
    // person table; else the pending-requests box may take it as its clear
    // letter for its selected run; else it enters code 3 on the cursor day.
    if (person_view) {
        if (clear_selected_requests()) return;
        if (pending_requests_key_hook && pending_requests_key_hook('C')) return;
        set_request_code(3, 1);
        return;
    }
    int id = cell_obj_id(cursor_col, cursor_row);
    if (!id) id = condensed_cell_person(cursor_col, cursor_row);
    int kind = obj_kind_of_cell(cursor_cell_kind());
    if (cursor_col == 0 || cursor_row == 0) {
        if (block_page && cursor_col == 0 && cursor_row > 0 && id) remove_list_entry(OBJ_STAFF, id);
        return;
    }
    int r[4];
    int selection = range_selection(r);
    if (!id && !selection && !(block_page && cursor_split_kind())) return;
    uint8_t fill = sel_pattern_fill;
    if (selection && r[3] > r[1]) sel_pattern_fill = 0;
    // A clinic layer's cell goes through its menu's cancel or erase item;
    // one split shift cell loses its split through the mark's own menu item.
    if (!selection && clinic_layer && clinic_cell_delete_hook) {
        clinic_cell_delete_hook(1);
        sel_pattern_fill = fill;
        return;
    }
    if (selection || !split_cell_delete_hook || !split_cell_delete_hook()) set_cursor_cell(0, nullptr, 1);
    sel_pattern_fill = fill;
    if (!selection && !svc_rows && id && kind >= 0 && !call_page && !count_references(kind, id, 1, 0))
        remove_list_entry(kind, id);
}

// On a clinic layer page Up and Down first step through the half-days of
// the cursor cell; only past the first (Up) or the last (Down) does the
// cursor move, the layer then becoming the last or the first. Returns 1
// when the step stayed in the cell.
int clinic_layer_step(int down) {
    if (!clinic_layer || cursor_col < 1 || cursor_row < 1) return 0;
    int halves = settings.clinic_slots == 3 ? 3 : 2;
    if (down && clinic_half + 1 < halves) {
        clinic_half++;
    } else if (!down && clinic_half > 0) {
        clinic_half--;
    } else {
        clinic_half = (unsigned char)(down ? 0 : halves - 1);
        return 0;
    }
    repaint_cell(cursor_col, cursor_row);
    refresh_all_views();
    return 1;
}

// Ctrl with an arrow on a person or service cell: the previous (Left, Up)
// or next (Right, Down) entry of the cell's selection list goes into the
// cell. The step starts from the cell's entry and wraps: before the first
// back to the last, past the last to the first. Returns 1 when the key
// was taken.
int cycle_cell_entry(int key) {
    if (cursor_col < 1 || cursor_row < 1) return 0;
    int ck = cursor_cell_kind();
    if (ck != CK_PERSON && ck != CK_SERVICE) return 0;
    int kind = obj_kind_of_cell(ck);
    if (kind < 0 || build_sel_list(kind) <= 0) return 1;
    int back = key == VKEY_LEFT || key == VKEY_UP;
    int id = cell_obj_id(cursor_col, cursor_row), at = -1;
    for (int i = 0; i < sel_count; i++)
        if (sel_ids[i] == id) at = i;
    if (at < 0)
        at = back ? sel_count - 1 : 0;
    else if (back)
        at = at > 0 ? at - 1 : sel_count - 1;
    else
        at = at + 1 < sel_count ? at + 1 : 0;
    obj_rec *r = sel_objs[at];
    if (!r) return 1;
    refresh_highlight(0);
    if (block_page)
        set_cursor_cell(r->id, nullptr, 1);
    else
        enter_typed_text(r->name, 0);
    repaint_cell(cursor_col, cursor_row);
    return 1;
}

// Shift with an arrow, page or Home/End key in the person view extends the
// cursor day's request: to the week's start or end, every 7th day, the
// page's earlier or later days, or the days at or before / after the
// weekday. Returns 1 when the key was such a step.
int person_view_key_step(int key) {
    static const struct {
        int key, step;
    } steps[] = {{VKEY_LEFT, -2},   {VKEY_RIGHT, 2}, {VKEY_UP, -7},    {VKEY_DOWN, 7},
                 {VKEY_PRIOR, -32}, {VKEY_NEXT, 32}, {VKEY_HOME, -70}, {VKEY_END, 70}};
    for (const auto &k : steps)
        if (k.key == key) {
            set_request_code(k.step, 1);
            return 1;
        }
    return 0;
}

} // namespace

void key_move(int key, int flags) {
    (void)flags;
    if (!cpg) return;
    key_cursor[0] = cursor_col;
    key_cursor[1] = cursor_row;
    in_key_move = 1;
    if (key >= VKEY_LEFT && key <= VKEY_DOWN) arrow_key = (unsigned char)key;
    int ctrl = ctrl_held();
    if (person_view && shift_held() && request_entry_on() && person_view_key_step(key)) {
        in_key_move = 0;
        return;
    }
    // Ctrl in the person view: Left and Right show the previous and next
    // person (with Shift the keys extended the request above); every other
    // Ctrl key does nothing there.
    if (person_view && ctrl) {
        if (key == VKEY_LEFT || key == VKEY_RIGHT) infobox_next_staff(key == VKEY_LEFT ? -1 : 1);
        in_key_move = 0;
        arrow_key = 0;
        return;
    }
    recount();
    if (ctrl && !person_view && key >= VKEY_LEFT && key <= VKEY_DOWN && cursor_row == 0 && cursor_col > 0 &&
        cursor_cell_kind() == CK_DATE && block_date_key_hook && block_date_key_hook(key)) {
        in_key_move = 0;
        arrow_key = 0;
        return;
    }
    if (ctrl && !person_view && key >= VKEY_LEFT && key <= VKEY_DOWN && cycle_cell_entry(key)) {
        in_key_move = 0;
        arrow_key = 0;
        return;
    }
    int dx = 0, dy = 0, step = STEP_MOVE;
    switch (key) {
    case VKEY_LEFT:
        dx = -1;
        break;
    case VKEY_RIGHT:
    case VKEY_TAB:
        dx = 1;
        break;
    case VKEY_UP:
    case VKEY_DOWN:
        if (!ctrl && clinic_layer_step(key == VKEY_DOWN)) {
            in_key_move = 0;
            arrow_key = 0;
            return;
        }
        if (key == VKEY_UP)
            dy = ctrl ? 1 - cursor_row : -1;
        else
            dy = ctrl ? table_row_count - cursor_row : 1;
        break;
    case VKEY_PRIOR:
        dy = -(vis_r - 1 > 1 ? vis_r - 1 : 1);
        step |= STEP_PAGING;
        break;
    case VKEY_NEXT:
        dy = vis_r - 1 > 1 ? vis_r - 1 : 1;
        step |= STEP_PAGING;
        break;
    case VKEY_HOME:
        if (cursor_col > cpg->scrlx + 1)
            dx = cpg->scrlx + 1 - cursor_col;
        else if (cpg->scrlx == 0)
            dx = -1;
        else
            dx = -(vis_c - 1 < cpg->scrlx ? vis_c - 1 : cpg->scrlx);
        if (ctrl) dy = 1 - cursor_row;
        step |= STEP_PAGING;
        break;
    case VKEY_END:
        if (cursor_col < cpg->scrlx + vis_c - 1)
            dx = cpg->scrlx + vis_c - cursor_col;
        else
            dx = vis_c - 1;
        if (ctrl) dy = page_row_count - cursor_row;
        step |= STEP_PAGING;
        break;
    case VKEY_BACK:
    case VKEY_DELETE:
        clear_cursor_cell();
        in_key_move = 0;
        arrow_key = 0;
        return;
    default:
        in_key_move = 0;
        arrow_key = 0;
        return;
    }
    step_cursor(dx, dy, step);
    in_key_move = 0;
    arrow_key = 0;
}

// ===========================================================================
// Finding cells and advancing
// ===========================================================================

int cell_holds_id(int id, int col, int row, int layers, int *out) {
    if (out) *out = 0;
    if (!cpg) return 0;
    int keep_c = cursor_col, keep_r = cursor_row;
    cursor_col = col;
    cursor_row = row;
    int result = 0;
    if ((layers & 1) && cell_obj_id(col, row) == id) result |= 1;
    cursor_col = keep_c;
    cursor_row = keep_r;
    return result;
}

namespace {

// The scan of the current page from the cursor (see find_next_cell).
int scan_page(int id, int move, int layers, int include_start) {
    int last_col = table_col_count, last_row = table_row_count;
    if (last_col < 1 || last_row < 1) return 0;
    int col = cursor_col > last_col ? last_col : cursor_col, row = cursor_row < 1 ? 1 : cursor_row;
    int down = col == 0 || settings.move_after_entry == 2;
    int start_c = col, start_r = row, wraps = 0;
    if (include_start && cell_holds_id(id, col, row, layers, nullptr)) {
        if (move) goto_cell(col, row);
        return 1;
    }
    for (;;) {
        if (down) {
            if (++row > last_row) {
                row = 1;
                wraps++;
                if (col != 0 && ++col > last_col) col = 1;
            }
        } else if (++col > last_col) {
            col = 1;
            wraps++;
            if (++row > last_row) row = 1;
        }
        if (col == start_c && row == start_r) return 0;
        if (wraps > 100) return 0;
        if (cell_holds_id(id, col, row, layers, nullptr)) {
            if (move) goto_cell(col, row);
            return 1;
        }
    }
}

} // namespace

int find_next_cell(int id, int other_pages, int move, int layer, int include_start) {
    if (!cpg) return 0;
    int layers = layer ? layer : 1;
    if (scan_page(id, move, layers, include_start)) return 1;
    if (!other_pages) return 0;
    // The other pages of the same type, in list order after this one.
    page_rec *home = cpg;
    int type = home->kind_field, home_c = cursor_col, home_r = cursor_row;
    for (obj_rec *o = home->next ? home->next : page_list; o && o != home;
         o = o->next ? o->next : page_list) {
        page_rec *p = (page_rec *)o;
        if (p->kind_field != type) continue;
        goto_page(p, 0);
        cpg->scrlx = cpg->scrly = 0;
        cursor_col = 1;
        cursor_row = 1;
        if (scan_page(id, 1, layers, 1)) {
            view_layout(0);
            redraw_client();
            return 1;
        }
    }
    goto_page(home, 0);
    cursor_col = home_c;
    cursor_row = home_r;
    return 0;
}

void auto_advance_cursor(int flags, int refresh) {
    if (!cpg) return;
    int tried = 0, moved = 0;
    if (advance_pending && cell_obj_id(cursor_col, cursor_row) && (!ctrl_held() || (flags & 2))) {
        tried = 1;
        if (settings.move_to_empty) {
            moved = find_next_cell(0, 0, 1, 0, 0);
        } else if (settings.move_after_entry) {
            int col = cursor_col, row = cursor_row;
            if (settings.move_after_entry == 1) {
                if (++col > table_col_count) {
                    col = 1;
                    if (row < table_row_count)
                        row++;
                    else
                        col = cursor_col;
                }
            } else if (++row > table_row_count) {
                row = 1;
                if (col < table_col_count)
                    col++;
                else
                    row = cursor_row;
            }
            moved = goto_cell(col, row);
        }
    }
    advance_pending = 0;
    if (!moved && (tried || refresh)) refresh_all_views();
    if ((flags & 1) && !moved) {
        if (flags & 16)
            redraw_cells(cursor_col - 1, cursor_row, cursor_col + 1, cursor_row);
        else
            repaint_cell(cursor_col, cursor_row);
    }
}

// ===========================================================================
// Scroll bars and places
// ===========================================================================

namespace {

int saved_scroll_cursor[2];
int scroll_run;

} // namespace

void scroll_command(int wparam, unsigned message) {
    if (!cpg) return;
    int code = wparam & 0xFFFF, thumb = (wparam >> 16) & 0xFFFF;
    if (tutorial_playing) return;
    int horizontal = message == MSG_HSCROLL;
    recount();
    int page = (horizontal ? vis_c : vis_r) - 1;
    if (page < 1) page = 1;
    int step = 0;
    switch (code) {
    case SCROLL_LINEUP:
        step = -1;
        break;
    case SCROLL_LINEDOWN:
        step = 1;
        break;
    case SCROLL_PAGEUP:
        step = -page;
        break;
    case SCROLL_PAGEDOWN:
        step = page;
        break;
    case SCROLL_THUMBTRACK:
        step = thumb - (horizontal ? cpg->scrlx : cpg->scrly);
        break;
    case SCROLL_ENDSCROLL:
        scroll_tracking = 0;
        if (!scroll_run || saved_scroll_cursor[0] != cursor_col || saved_scroll_cursor[1] != cursor_row)
            refresh_all_views();
        scroll_run = 0;
        return;
    default:
        return;
    }
    if (!scroll_run) {
        scroll_run = 1;
        saved_scroll_cursor[0] = cursor_col;
        saved_scroll_cursor[1] = cursor_row;
        scroll_tracking = 1;
    }
    step_cursor(horizontal ? step : 0, horizontal ? 0 : step, STEP_SCROLL);
}

void wheel_rows(int delta) {
    int rows = delta / 120;
    if (!rows || !cpg) return;
    step_cursor(0, -rows, STEP_MOVE);
}

void cursor_jump(int tab) {
    if (!cpg) return;
    if (tab == 0) {
        goto_cell(-1, -1);
        return;
    }
    int col = cursor_col > 0 ? cursor_col : key_cursor[0] > 0 ? key_cursor[0] : 1;
    int row = cursor_row > 0 ? cursor_row : key_cursor[1] > 0 ? key_cursor[1] : 1;
    if (block_page) {
        if (tab == 1) goto_cell(0, cursor_row > 0 ? cursor_row : 1);
        if (tab == 2) goto_cell(col, row);
        if (tab == 3) goto_cell(cursor_col > 0 ? cursor_col : 1, 0);
    } else if (call_page) {
        if (tab == 1) goto_cell(col, row);
        if (tab == 2) goto_cell(0, cursor_row);
    }
}

void cursor_text_point(rect_rec *cell, int *x, int *y) {
    rect_rec r;
    rel_coords++;
    cell_rect(cursor_col, cursor_row, &r);
    point_rec p;
    cell_text_point(&r, &p);
    rel_coords--;
    if (cell) *cell = r;
    *x = p.x;
    *y = p.y;
}

void title_text_point(int *x, int *y) {
    *x = (client_rect.left + client_rect.right) >> 1;
    *y = toolbar_h + font_cell_h;
}

// ============================================================================
// The cursor
// ============================================================================

int cursor_half;
rect_rec cursor_cell_rc;

int cursor_cell_half_at(int x) {
    cell_rect(cursor_col, cursor_row, &cursor_cell_rc);
    cursor_half = x < (cursor_cell_rc.left + cursor_cell_rc.right + 1) / 2 ? 1 : 2;
    return cursor_cell_rc.right;
}

int clamp_cursor_row() {
    if (!cpg) return 0;
    int shown = count_visible_rows();
    if (cpg->scrly > 0 && page_row_count - cpg->scrly < shown) {
        cpg->scrly--;
        if (cursor_row > 1) cursor_row--;
        return 1;
    }
    if (cursor_row > page_row_count) cursor_row = page_row_count > 0 ? page_row_count : 0;
    redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
    return 0;
}
