// Mouse drags on the grid.
//
// Every drag is one modal loop (drag_loop) over the program's own queue;
// the main window ends it. The mouse cannot be confined on this desktop,
// so every position the drag uses is first clamped to drag_area. A cell
// drag draws the dragged text at the mouse and, on release, hands the
// drop to drop_move_cell, which decides between a swap, a copy, a cut and
// a row move by the page, the options and the Ctrl and Alt keys. A resize
// changes the page's size for the view kind live and snaps back when a
// typed character cancels it.
//
// Sections: the loop; the cell drag; the drop; resizing.
#include "views/drag_state.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "schedfile/clipboard.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "views/cursor.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/repaint.h"
#include "views/text_layout.h"
#include "views/view_layout.h"

uint8_t drag_mode, drag_result;
rect_rec drag_area;
int drag_x, drag_y;
int drag_edges;
unsigned drag_drop_mods;
void (*drag_item_feedback)(rect_rec *box);

namespace {

enum { UNDO_ROW = 1, UNDO_PAGE_SIZES = 12, UNDO_SNAPSHOT = 13, TEXT_MAX = 100 };

char drag_text[TEXT_MAX + 1];
int grab_dx, grab_dy;  // mouse less the feedback box's top-left
rect_rec feedback_box; // where the feedback was drawn (left > right: none)
int allowed_edges;     // the edges the drag may scroll by
int *size_field;       // a resize: the size being changed
int size_start, size_min, size_max, size_by_y, size_from;
int drag_dropped; // drop_move_cell follows a cell drag's release

void clamp_point(int *x, int *y) {
    if (*x < drag_area.left) *x = drag_area.left;
    if (*x > drag_area.right) *x = drag_area.right;
    if (*y < drag_area.top) *y = drag_area.top;
    if (*y > drag_area.bottom) *y = drag_area.bottom;
}

void erase_feedback() {
    if (feedback_box.left > feedback_box.right) return;
    rect_rec r = feedback_box;
    feedback_box = {0, 0, -1, -1};
    draw_begin(nullptr);
    set_clip_r(&r);
    repaint_page();
    draw_end();
}

void draw_feedback() {
    if (drag_mode != DRAG_CELL && drag_mode != DRAG_RESIZE && drag_item_feedback) {
        rect_rec box = {0, 0, -1, -1};
        draw_begin(nullptr);
        drag_item_feedback(&box);
        draw_end();
        feedback_box = box;
        return;
    }
    if (drag_mode != DRAG_CELL || !drag_text[0]) return;
    draw_begin(nullptr);
    int w = text_width(drag_text, (int)strlen(drag_text)), h = font_cell_h;
    int x = drag_x - grab_dx, y = drag_y - grab_dy;
    set_text_colors(0, -2);
    draw_text_at(drag_text, x, y + h - font_descent);
    feedback_box = {x - 1, y - 1, x + w + 2, y + h + 1};
    draw_end();
}

} // namespace

// ===========================================================================
// The loop
// ===========================================================================

int drag_loop(int mode, const rect_rec *area, int shrink) {
    drag_area = *area;
    if (shrink) drag_area.right--, drag_area.bottom--;
    draw_begin(nullptr);
    drag_result = 0;
    drag_mode = (uint8_t)mode;
    feedback_box = {0, 0, -1, -1};
    clamp_point(&drag_x, &drag_y);
    draw_feedback();
    if (main_hwnd) set_capture(main_hwnd);
    msg_rec m;
    while (drag_mode) {
        if (!get_message(&m, nullptr, 0, 0)) {
            post_quit_message((int)m.wparam);
            drag_mode = 0;
            drag_result = 27;
            break;
        }
        if (m.message == MSG_RBUTTONDOWN) continue;
        translate_message(&m);
        dispatch_message(&m);
    }
    release_capture();
    erase_feedback();
    draw_end();
    return drag_result;
}

void drag_mouse(intptr_t lparam) {
    drag_x = lparam_x(lparam);
    drag_y = lparam_y(lparam);
    clamp_point(&drag_x, &drag_y);
    drag_dispatch();
}

void drag_dispatch() {
    if (drag_mode == DRAG_RESIZE) {
        int travel = size_by_y ? drag_y - size_from : drag_x - size_from;
        int v = size_start + travel;
        if (v >= size_min && v <= size_max && size_field && *size_field != v) {
            *size_field = v;
            draw_begin(nullptr);
            set_clip_r(&drag_area);
            repaint_page();
            draw_end();
        }
        return;
    }
    erase_feedback();
    draw_feedback();
    if (drag_mode != DRAG_CELL) return;
    int edges = 0;
    if (drag_x <= drag_area.left + 2) edges |= 1;
    if (drag_y <= drag_area.top + 2) edges |= 2;
    if (drag_x >= drag_area.right - 2) edges |= 4;
    if (drag_y >= drag_area.bottom - 2) edges |= 8;
    edges &= allowed_edges;
    if (!edges) {
        if (tracked_timer == TIMER_EDGE_SCROLL) timer_stop();
    } else if (edges != drag_edges) {
        timer_start(TIMER_EDGE_SCROLL, 200);
    }
    drag_edges = edges;
}

int drag_edge_scroll() {
    if (drag_mode != DRAG_CELL || !drag_edges) return 0;
    int dx = (drag_edges & 4 ? 1 : 0) - (drag_edges & 1 ? 1 : 0);
    int dy = (drag_edges & 8 ? 1 : 0) - (drag_edges & 2 ? 1 : 0);
    if (dx && page_col_count > 59) dx *= page_col_count / 30;
    if (dy && page_row_count > 59) dy *= page_row_count / 30;
    erase_feedback();
    step_cursor(dx, dy, STEP_SCROLL);
    draw_feedback();
    return 1;
}

// ===========================================================================
// The cell drag
// ===========================================================================

void drag_cell_cont() {
    if (!cpg || !(key_state(VKEY_LBUTTON) & 0x8000)) return;
    if (person_view && !svc_rows) return;
    // The text is the cursor cell's, its feedback starting at the text's centre.
    char buf[TEXT_MAX + 1];
    str_copy_n(cell_text(buf, sizeof buf), drag_text, TEXT_MAX);
    if (!drag_text[0]) {
        obj_rec *o = cell_obj(cursor_col, cursor_row);
        if (o) str_copy_n(o->name, drag_text, TEXT_MAX);
    }
    rect_rec cell;
    rel_coords++;
    cell_rect(cursor_col, cursor_row, &cell);
    point_rec p;
    cell_text_point(&cell, &p);
    rel_coords--;
    draw_begin(nullptr);
    int w = text_width(drag_text, (int)strlen(drag_text));
    draw_end();
    // drag_x, drag_y: where the press was (the main window keeps it).
    grab_dx = w / 2 + (drag_x - p.x);
    grab_dy = font_cell_h / 2 + (drag_y - (p.y - font_cell_h / 2));
    // The body below the heading row (the heading column for a heading cell).
    rect_rec area = page_area;
    rect_rec head;
    cell_rect(0, 0, &head);
    area.top = head.bottom + 1;
    if (cursor_col == 0)
        area.right = head.right;
    else
        area.left = head.right + 1;
    area.left += 2, area.top += 2, area.right -= 2, area.bottom -= 2;
    allowed_edges = cursor_col == 0 ? 2 | 8 : 15;
    drag_edges = 0;
    int result = drag_loop(DRAG_CELL, &area, 1);
    if (tracked_timer == TIMER_EDGE_SCROLL) timer_stop();
    if (result) return;
    // A row heading dragged downward drops a quarter row lower.
    if (cursor_col == 0) {
        rect_rec src;
        rel_coords++;
        cell_rect(0, cursor_row, &src);
        rel_coords--;
        if (drag_y > src.bottom) drag_y += kind_row_height() / 4;
    }
    drag_dropped = 1;
    drop_move_cell();
}

// ===========================================================================
// The drop
// ===========================================================================

namespace {

// Every line of the page's span exchanges the two people (D1: one undo step
// of the whole schedule, counted as a change).
void swap_all_assignments(int a, int b) {
    undo_push(UNDO_SNAPSHOT, nullptr, 0, 0);
    int first = day_index(cpg->jd), last = first + cpg->ndays - 1;
    if (first < 1) first = 1;
    if (last > DAY_LAST_INDEX) last = DAY_LAST_INDEX;
    for (obj_rec *o = first_obj(OBJ_LINE); o; o = o->next) {
        service_rec *line = (service_rec *)o;
        if (!line->days) continue;
        for (int d = first; d <= last; d++) {
            int v = line->days->v[d];
            if (v == a)
                line->days->v[d] = (int16_t)b;
            else if (v == b)
                line->days->v[d] = (int16_t)a;
        }
    }
    mark_modified();
    redraw_client();
}

// The row's record of the current page (select_row of that row).
obj_rec *row_record(int row) {
    if (row < 1) return nullptr;
    select_row(row);
    return cur_row;
}

// Sets a person cell of a call or shift page; the undo step of its row first.
void put_person(int col, int row, int id, int record_undo) {
    obj_rec *r = row_record(row);
    if (!r) return;
    if (record_undo) undo_push(UNDO_ROW, r, 0, 0);
    int keep_c = cursor_col, keep_r = cursor_row;
    cursor_col = col, cursor_row = row;
    set_cell(col, row, id);
    cursor_col = keep_c, cursor_row = keep_r;
    redraw_cells(col, row, col, row);
}

// A block page's cell onto another through the internal copy and the
// paste, which records its own undo step and honours locks.
int paste_cell(int from_col, int from_row, int to_col, int to_row) {
    int keep_c = cursor_col, keep_r = cursor_row;
    cursor_col = from_col, cursor_row = from_row;
    copy_cells(0);
    cursor_col = keep_c, cursor_row = keep_r;
    return paste_native(to_col, to_row, PASTE_UNDO, 0, 0);
}

} // namespace

void drop_move_cell() {
    if (!cpg) return;
    // After a drag the keys held at its release; else those of the message.
    unsigned drop_mods = drag_dropped ? drag_drop_mods : message_mods();
    drag_dropped = 0;
    int ctrl = (drop_mods & MOD_CONTROL) != 0, alt = (drop_mods & MOD_ALT) != 0;
    int sc = cursor_col, sr = cursor_row;
    int s_kind = cell_kind_at(sc, sr), s_id = cell_obj_id(sc, sr);
    obj_rec *s_row = row_record(sr);
    hit_test_cell(drag_x, drag_y, 0);
    int tc = hit_col, tr = hit_row;
    if ((tc < 0 || tr < 0) && ctrl) return;
    int after_last = 0;
    if (tc == 0 && tr < 0 && drag_y > 0) tr = page_row_count, after_last = 1;
    if (tc < 0 || tr < 0) return;
    obj_rec *t_row = row_record(tr);
    if (!t_row && tr > 0) {
        term_printf("mv err! r2=0\n");
        return;
    }
    refresh_hold = 1;
    int t_kind = cell_kind_at(tc, tr), t_id = cell_obj_id(tc, tr);
    int changed = 0, copy_drop = 0;
    char s_text[TEXT_MAX + 1], t_text[TEXT_MAX + 1];
    str_copy_n(s_id ? obj_name(obj_kind_of_cell(s_kind), s_id) : "", s_text, TEXT_MAX);
    str_copy_n(t_id ? obj_name(obj_kind_of_cell(t_kind), t_id) : "", t_text, TEXT_MAX);
    if (sc == 0 && tc == 0 && sr > 0 && tr > 0 && s_kind == t_kind && s_row && t_row) {
        // A row heading onto another: the row moves before it, or after it
        // when dropped in its lower half or below the last row.
        rect_rec tr_rect;
        rel_coords++;
        cell_rect(0, tr, &tr_rect);
        rel_coords--;
        int after = after_last || drag_y > (tr_rect.top + tr_rect.bottom) / 2;
        if (s_row != t_row) {
            int kind = obj_kind_of_cell(row_heading_kind());
            if (kind < 0) kind = OBJ_STAFF;
            undo_push(4, s_row, 0, 0);
            number_rows(0);
            move_obj(kind, s_row->id, t_row->id, after ? 1 : 0, 0);
            if (!number_rows(1)) {
                undo_pop();
            } else {
                count_page_rows();
                cursor_row = row_of_obj(s_row->id);
                mark_modified();
                changed = 1;
                full_redraw();
            }
        }
    } else if (s_kind != t_kind || sr == 0 || tr == 0 || sc == 0 || tc == 0) {
        if (s_kind == t_kind && sr == 0 && tr == 0) {
            // A date heading dropped on another changes nothing.
        } else if (s_kind != t_kind) {
            msg_ok("You cannot swap these two cells;  they contain different types of information.");
        }
    } else if (str_equal(s_text, t_text)) {
        // The same entry on both: nothing to do.
    } else {
        int in_line = sc == tc || sr == tr;
        int exchange_default = shift_page || (call_page && !acad_sched);
        int swap = settings.drop_moves ? 1 : in_line;
        if (!settings.drag_swaps) swap = 0, exchange_default = 0;
        if (ctrl || alt) swap = !swap, exchange_default = !exchange_default;
        int person_drop = swap && s_kind == CK_PERSON && (call_page || exchange_default);
        if (person_drop && ctrl && alt && s_id && t_id && s_id != t_id) {
            char q[400];
            char from[40], to[40];
            str_copy_n(date_text(cpg->jd), from, sizeof from - 1);
            str_copy_n(date_text(cpg->jd + cpg->ndays - 1), to, sizeof to - 1);
            snprintf(q, sizeof q, "Swap all assignments for %s and %s from %s to %s?", s_text, t_text, from,
                     to);
            if (ask_yes_no(q) == 1) swap_all_assignments(s_id, t_id);
            refresh_hold = 0;
            refresh_all_views();
            return;
        }
        uint8_t advance = settings.move_after_entry;
        settings.move_after_entry = 0;
        int exchange = swap && (t_id || settings.drop_moves);
        if (block_page) {
            // The target's entry is kept first when it goes back to the source.
            if (exchange && t_id) {
                paste_cell(sc, sr, tc, tr);
                // The source takes the target's old entry by name.
                int keep_c = cursor_col, keep_r = cursor_row;
                cursor_col = sc, cursor_row = sr;
                undo_push(UNDO_ROW, s_row, 0, 0);
                set_cell(sc, sr, t_id);
                cursor_col = keep_c, cursor_row = keep_r;
            } else {
                paste_cell(sc, sr, tc, tr);
                copy_drop = 1;
            }
        } else {
            put_person(tc, tr, s_id, 1);
            if (exchange || (person_drop && settings.drop_moves))
                put_person(sc, sr, t_id, sr != tr);
            else
                copy_drop = 1;
        }
        settings.move_after_entry = advance;
        mark_modified();
        changed = 1;
    }
    if (!changed) {
        redraw_cells(sc, sr, sc, sr);
        redraw_cells(tc, tr, tc, tr);
    }
    refresh_hold = 0;
    if (copy_drop)
        auto_advance_cursor(0, 1);
    else
        refresh_all_views();
    if (changed) {
        redraw_cells(sc, sr, sc, sr);
        redraw_cells(tc, tr, tc, tr);
    }
    locked_paste_notice();
}

// ===========================================================================
// Resizing
// ===========================================================================

void drag_resize(int handle) {
    if (!cpg || handle < 1 || handle > 4) return;
    int kind = layout_kind();
    int32_t *fields[] = {cpg->name_width, cpg->col_width, cpg->head_height, cpg->row_height};
    int fallback[] = {kind_name_width(), kind_col_width(), kind_head_height(), kind_row_height()};
    size_field = (int *)&fields[handle - 1][kind];
    if (*size_field <= 0) *size_field = fallback[handle - 1];
    size_start = *size_field;
    size_by_y = handle >= 3;
    if (!size_by_y) {
        size_min = 14;
        size_max = 250 * (handle == 1 ? 2 : 1) * (calendar_view ? 2 : 1);
    } else {
        size_min = 8;
        size_max = calendar_view ? 960 : handle == 3 ? 140 : 80;
    }
    size_from = size_by_y ? drag_y : drag_x; // where the press was
    undo_push(UNDO_PAGE_SIZES, (obj_rec *)cpg, 0, 0);
    set_cursor(size_by_y ? CURSOR_SIZENS : CURSOR_SIZEWE);
    rect_rec client = client_rect;
    int result = drag_loop(DRAG_RESIZE, &client, 0);
    // The live repaint's clip became the area; the mouse was kept in the client.
    set_cursor(CURSOR_ARROW);
    if ((result || cancelled) && *size_field != size_start) {
        undo_pop();
        *size_field = size_start;
    } else if (result || cancelled || *size_field == size_start) {
        undo_pop();
    } else {
        mark_modified();
    }
    size_field = nullptr;
    view_layout(0);
    full_redraw();
}
