// Drags of the things around the grid: a page button across the columns,
// a block page's tab along the tabs, a day's note among the day's notes,
// the preview's zoom rectangle; and the calendar row fit and the split
// block column write that the row and paste operations share.
//
// Each drag runs the common loop (drag_loop) with its own feedback, drawn
// as an outline or a bar at the mouse; the loop erases it by repainting.
#include "views/drag_state.h"

#include <cstdlib>

#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/input.h"
#include "platform/window.h"
#include "shell/messages.h"
#include "views/calendar.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/repaint.h"
#include "views/text_layout.h"
#include "views/view_layout.h"

namespace {

rect_rec item_rect; // the dragged item's rectangle at the press
int item_w, item_h; // its size
int grab_x;         // mouse x less the item's left at the press
int column_line_x;  // mode 3: the column edge the outline is nearest (-1 none)
int grid_top, grid_bottom;

// Mode 3: the button's outline at the mouse, and the left edge of the day
// column nearest the outline's centre.
void button_feedback(rect_rec *box) {
    int x = drag_x - grab_x;
    draw_rect_outline(x, item_rect.top, x + item_w, item_rect.bottom, 12);
    *box = {x - 1, item_rect.top - 1, x + item_w + 2, item_rect.bottom + 2};
    column_line_x = -1;
    hit_test_cell(x + item_w / 2, grid_top + 2, 0);
    if (hit_col >= 1) {
        rect_rec c;
        cell_rect(hit_col, 0, &c);
        column_line_x = c.left;
        draw_line(c.left, grid_top, c.left, grid_bottom, 12);
        rect_rec line = {c.left - 1, grid_top, c.left + 2, grid_bottom + 1};
        rect_union(box, &line, box);
    }
}

// Modes 5 and 6: a bar four pixels wide at the mouse, as high as the item.
void bar_feedback(rect_rec *box) {
    fill_rect(drag_x - 2, item_rect.top, drag_x + 2, item_rect.bottom, 12);
    *box = {drag_x - 3, item_rect.top - 1, drag_x + 3, item_rect.bottom + 1};
}

int rect_points[4];

// Mode 4: the rectangle from the start point to the mouse.
void rect_feedback(rect_rec *box) {
    int x1 = rect_points[0] < drag_x ? rect_points[0] : drag_x;
    int x2 = rect_points[0] < drag_x ? drag_x : rect_points[0];
    int y1 = rect_points[1] < drag_y ? rect_points[1] : drag_y;
    int y2 = rect_points[1] < drag_y ? drag_y : rect_points[1];
    draw_rect_outline(x1, y1, x2, y2, 12);
    *box = {x1 - 1, y1 - 1, x2 + 2, y2 + 2};
}

int run_item_drag(int mode, void (*feedback)(rect_rec *), const rect_rec *area) {
    drag_item_feedback = feedback;
    int r = drag_loop(mode, area, 1);
    drag_item_feedback = nullptr;
    return r;
}

void take_item(const rect_rec *r) {
    item_rect = *r;
    item_w = r->right - r->left;
    item_h = r->bottom - r->top;
    grab_x = drag_x - r->left;
}

} // namespace

int drag_hotspot(int region) {
    hotspot_rec *h = (hotspot_rec *)find_obj(OBJ_HOTSPOT, region);
    if (!h || !cpg || !main_hwnd) return 0;
    rect_rec r = {h->left, h->top, h->right, h->bottom};
    take_item(&r);
    rect_rec head;
    cell_rect(0, 0, &head);
    grid_top = head.top;
    rect_rec last;
    cell_rect(0, page_row_count, &last);
    grid_bottom = last.bottom;
    rect_rec area = client_rect;
    int result = run_item_drag(DRAG_BUTTON, button_feedback, &area);
    draw_begin(nullptr);
    set_clip_r(&item_rect);
    repaint_page();
    draw_end();
    return result == 0;
}

int drag_page_tab() {
    if (!cpg || !block_page) return 0;
    // The tabs' span and the current page's tab.
    rect_rec span = {0, 0, -1, -1}, own = {0, 0, -1, -1};
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        int kind = h->command & 0xffff;
        if (kind < 100 || kind > 200) continue;
        rect_rec r = {h->left, h->top, h->right, h->bottom};
        if (span.left > span.right)
            span = r;
        else
            rect_union(&span, &r, &span);
        if (h->key == cpg->staff_type) own = r;
    }
    if (own.left > own.right) return 0;
    take_item(&own);
    rect_rec area = {span.left, own.top, span.right + 8, own.bottom};
    if (run_item_drag(DRAG_TAB, bar_feedback, &area)) return 0;
    // The target: the first tab whose left edge is within half its width.
    hotspot_rec *target = nullptr, *rightmost = nullptr;
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        int kind = h->command & 0xffff;
        if (kind < 100 || kind > 200) continue;
        if (!rightmost || h->right > rightmost->right) rightmost = h;
        if (!target && abs(drag_x - h->left) <= (h->right - h->left) / 2) target = h;
    }
    int after = 0;
    if (!target && rightmost && drag_x > own.right + 2) target = rightmost, after = 1;
    if (!target || target->key == cpg->staff_type) return 0;
    page_rec *to = nullptr;
    for (obj_rec *p = page_list; p; p = p->next)
        if (p->kind_field == PAGE_BLOCK && ((page_rec *)p)->staff_type == target->key) to = (page_rec *)p;
    if (!to) return 0;
    move_obj(OBJ_PAGE, cpg->id, to->id, after, 0);
    mark_modified();
    full_redraw();
    return 1;
}

int drag_item_bar(const rect_rec *item, const rect_rec *span) {
    take_item(item);
    rect_rec area = {span->left, item->top, span->right, item->bottom};
    if (run_item_drag(DRAG_NOTE, bar_feedback, &area)) return -1;
    return drag_x;
}

int drag_hidden(int points[4], const rect_rec *area) {
    rect_points[0] = points[0] = drag_x;
    rect_points[1] = points[1] = drag_y;
    // The desktop keeps no hidden pointer shape: the cross stands for it.
    int was = set_cursor(CURSOR_CROSS);
    int r = run_item_drag(DRAG_RECT, rect_feedback, area);
    set_cursor(was);
    points[2] = drag_x;
    points[3] = drag_y;
    return r;
}

int fit_calendar_rows(int after, int repaint, obj_rec *record) {
    static int rows_before, fit_before;
    if (!cpg || !calendar_view || !svc_rows || person_view) return 0;
    if (!after) {
        rows_before = cal_lines;
        fit_before = cal_rows_fit;
        return 0;
    }
    view_layout(0);
    build_person_view_lines();
    int changed = 0;
    int missing = cal_lines - (cal_rows_fit > fit_before ? cal_rows_fit : fit_before);
    if (missing > 0 && cal_lines > rows_before) {
        int kind = layout_kind();
        int h = cpg->row_height[kind] > 0 ? cpg->row_height[kind] : kind_row_height();
        int cap = client_rect.bottom - cal_y0 - 11;
        int grown = h + missing * (cal_line_l > 0 ? cal_line_l : font_cell_h);
        if (grown > cap) grown = cap;
        if (grown > h) {
            cpg->row_height[kind] = grown;
            changed = 1;
        }
    }
    if (record) {
        int row = row_of_obj(record->id);
        if (row >= 1) cursor_col = 0, cursor_row = row;
    }
    if (repaint) full_redraw();
    return changed;
}

int set_day_span_halves(day_array_rec *days, int first, int second, int split, int col) {
    if (split != 2) return set_day_span(col, days, first, 0);
    int r = set_day_span(col, days, first, 1);
    set_day_span(col, days, second, 2);
    return r;
}

void (*tutorial_wait_hook)(int time);

void drag_tutorial_pause(int time) {
    if (!tutorial_wait_hook) return;
    uint8_t mode = drag_mode;
    drag_mode = 0;
    tutorial_wait_hook(time);
    drag_mode = mode;
}
