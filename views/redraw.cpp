// Immediate repaints of the main view (see redraw.h).
//
// Every entry clips and calls repaint_page once, which lays the page out
// and paints inside the clip. A one-cell repaint takes the layout the last
// full pass kept while it still holds (views/kept_layout.h), and paints
// only the rows and columns that meet its cell.
#include "views/redraw.h"

#include "model/cells.h"
#include "model/range_sel.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "rules/level_rule.h"
#include "views/calendar.h"
#include "views/cell_marks.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/view_layout.h"

// Turns a cell, row, band, header or the client area into a rectangle and hands it to repaint_in,
// which counts, clips and paints. On calendar pages the cell entries pass their corners to
// redraw_cal_cells instead. Entries that change shared state (rel_coords, repaint_on,
// cursor_marks_on, client_top_skip, cur_row) put it back before they return.
unsigned char cursor_marks_on = 1;
unsigned char client_top_skip;
int date_heading_steps;
unsigned char cursor_step_redraw;
int redraw_requests;

// Clips to r and repaints, holding the main window as the drawing target
// for just this repaint (a caller that holds it already keeps it).
static void repaint_in(const rect_rec *r, int one_cell = 0) {
    redraw_requests++;
    draw_begin(nullptr);
    set_clip_r(r);
    if (one_cell)
        repaint_cell_page();
    else
        repaint_page();
    draw_end();
}

// Edges that just touch count as meeting; a rectangle turned inside out by shrinking a very thin
// cell does not, so nothing is painted for it.
static int meets_page(const rect_rec *r) {
    return r->left <= page_area.right && r->right >= page_area.left && r->top <= page_area.bottom &&
           r->bottom >= page_area.top && r->left <= r->right && r->top <= r->bottom;
}

// Returns the cell's kind even when nothing was painted; 0 means there is no such cell.
int redraw_cell(int c, int r) {
    int kind = cell_kind_at(c, r);
    if (!kind) return 0;
    if (calendar_view) {
        redraw_cal_cells(c, r, c, r);
        return kind;
    }
    rect_rec rc;
    rel_coords++;
    int shown = cell_rect(c, r, &rc);
    rel_coords--;
    if (!shown) return kind;
    // With date_heading_steps 0 a date cell's clip reaches higher: for a line_px of 16 the top
    // rises 18 pixels, and the shrink below takes one back.
    if (kind == CK_DATE && !date_heading_steps) rc.top -= line_px + 2;
    rect_inflate(&rc, -1);
    if (meets_page(&rc)) repaint_in(&rc, 1);
    return kind;
}

void do_redraw_cursor_cell() {
    redraw_cell(cursor_col, cursor_row);
}

void do_redraw_cells(int c1, int r1, int c2, int r2) {
    if (!cpg) {
        redraw_requests++;
        return;
    }
    if (calendar_view) {
        redraw_cal_cells(c1, r1, c2, r2);
        return;
    }
    order_pair(&c1, &c2);
    order_pair(&r1, &r2);
    rect_rec rc;
    cell_range_rect(c1, r1, c2, r2, &rc);
    // A range that reaches the last column also repaints the space to the right of it.
    if (c2 >= page_col_count && rc.right < client_rect.right) rc.right = client_rect.right;
    if (cell_kind_at(c2, r1) == CK_DATE)
        rc.top -= line_px + 2;
    else if (cursor_step_redraw && rc.left > 15)
        rect_inflate(&rc, -1);
    repaint_in(&rc);
}

void do_redraw_row(int r) {
    rect_rec a, b;
    cell_rect(0, r, &a);
    cell_rect(page_col_count, r, &b);
    rect_rec rc = {a.left, a.top, b.right, b.bottom};
    repaint_in(&rc);
}

void draw_clinic_column(int r) {
    if (!cpg || calendar_view || !clinic_display_mode()) return;
    rect_rec rc;
    rel_coords++;
    int shown = cell_rect(page_col_count + 1, r, &rc);
    rel_coords--;
    if (!shown || rc.left > client_rect.right) return;
    rc.right = client_rect.right;
    // Row 0 stands for the whole column down to the client's bottom; any other row repaints its
    // own cell.
    if (r == 0) rc.bottom = client_rect.bottom;
    repaint_in(&rc);
}

void do_redraw_all_cells() {
    if (calendar_view) {
        rect_rec rc = {client_rect.left, row_y_tab[0] - 2, client_rect.right, client_rect.bottom};
        repaint_in(&rc);
        return;
    }
    redraw_cells(1, 1, page_col_count, page_row_count);
}

void redraw_below_row(int r) {
    rect_rec cell;
    cell_rect(0, r, &cell);
    rect_rec rc = {client_rect.left, cell.bottom, client_rect.right, client_rect.bottom};
    repaint_in(&rc);
}

void redraw_below_row_rescroll(int r) {
    uint8_t saved = repaint_on;
    repaint_on = 245;
    redraw_below_row(r);
    // Restored before view_layout, so the layout and second repaint run under the caller's value;
    // the second call asks for the row's bottom again, as the layout may have moved it.
    repaint_on = saved;
    view_layout(0);
    redraw_below_row(r);
}

void redraw_header_from(int y) {
    rect_rec rc = {client_rect.left, y, client_rect.right, row_y_tab[0]};
    repaint_in(&rc);
}

void do_redraw_header() {
    redraw_header_from(client_rect.top);
}

void do_redraw_client() {
    rect_rec rc = client_rect;
    rc.top += client_top_skip;
    repaint_in(&rc);
    // Cleared after painting, so a request raised during the repaint is dropped too.
    layout_pass_asked = 0;
    paint_pass_asked = 0;
}

void redraw_client_plain() {
    unsigned char saved = cursor_marks_on;
    cursor_marks_on = 0;
    redraw_client();
    cursor_marks_on = saved;
}

void do_full_redraw() {
    uint8_t saved = repaint_on;
    repaint_on = 245;
    redraw_client();
    repaint_on = saved;
    view_layout(0);
    redraw_client();
    view_layout(0);
}

void full_redraw_below(int top) {
    unsigned char saved = client_top_skip;
    // Held in one byte, so top must be 0 to 255; do_redraw_client adds it to the clip's top.
    client_top_skip = (unsigned char)top;
    full_redraw();
    client_top_skip = saved;
}

// Repaints one band from the first to the last row under the current rule, or under any rule when
// level_rule_id is 0. Matches on rows 3 and 7 repaint 3 to 7, including rows between without a
// rule; no match paints nothing.
void redraw_level_band(int flags) {
    if (!cpg || calendar_view) return;
    int first = 0, last = 0;
    obj_rec *selected = cur_row;
    for (int r = 1; r <= page_row_count; r++) {
        select_row(r);
        int rule = cur_row ? line_level_rule(cur_row) : 0;
        if (!rule || (level_rule_id && rule != level_rule_id)) continue;
        if (!first) first = r;
        last = r;
    }
    // select_row moves cur_row in the loop, so the caller's selection is put back before any
    // return or painting.
    cur_row = selected;
    if (!last) return;
    int c1 = 1, c2 = page_col_count, sel[4];
    // Flag 2 narrows the band to the selected columns, if there is a selection; the rows stay as
    // found.
    if ((flags & 2) && range_selection(sel)) c1 = sel[0], c2 = sel[2];
    rect_rec rc;
    cell_range_rect(c1, first, c2, last, &rc);
    if ((flags & 4) || level_slot_count > 3 || !level_rule_id) rc.top = row_y_tab[0];
    repaint_in(&rc);
}
