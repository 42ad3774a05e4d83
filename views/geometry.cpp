// Geometry of the main view's grid: where columns and rows begin, the
// rectangle and text point of a cell, the cell under a pixel and how many
// columns and rows fit the page area.
//
// Everything here is arithmetic on the layout values the page layout left
// (views/page_layout.h); nothing loops except the hit test. Columns and rows
// are screen slots (slot 1 is the first data column shown) unless
// rel_coords is raised, when they are page columns and rows and the scroll
// is taken off first. While a paint runs with days down (swapped_axes 2)
// a cell's column and row exchange places.
#include "views/geometry.h"

#include <cstdio>

#include "model/cells.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "views/view_layout.h"
#include "views/calendar.h"
#include "views/cursor.h"
#include "views/draw.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/text_layout.h"

int hit_col = -1, hit_row = -1;

int column_x(int c) {
    if (!cpg) return 0;
    if (rel_coords && c != 0) c -= cpg->scrlx + col_day_offset;
    if (c == 0 || c == 1) return col_x_tab[c];
    return c * (kind_col_width() + column_extra(c)) + col_x_tab[2];
}

int column_x_abs(int c) {
    rel_coords++;
    int x = column_x(c);
    rel_coords--;
    return x;
}

int row_y(int r) {
    if (!cpg) return 0;
    if (rel_coords && r != 0) r -= cpg->scrly;
    if (r == 0 || r == 1) return row_y_tab[r];
    return r * kind_row_height() + row_y_tab[2];
}

int cell_visible(int c, int r) {
    if (c == -100) c = cursor_col, r = cursor_row;
    if (!cpg) return 0;
    if (c < 0 || r < 0 || (c == 0 && r == 0)) return 0;
    if (!rel_coords) return 1;
    int sx = swapped_axes == 2 ? cpg->scrly : cpg->scrlx;
    int sy = swapped_axes == 2 ? cpg->scrlx : cpg->scrly;
    if (c != 0 && c <= sx) return 0;
    if (r != 0 && r <= sy) return 0;
    return 1;
}

int cell_rect(int c, int r, rect_rec *out) {
    if (!out) return 0;
    *out = {-1, -1, -1, -1};
    if (!cpg) return 0;
    // While a days-down pass paints, its columns are the screen's rows: the
    // day offset and the scroll go with the axis they belong to.
    int off_c = col_day_offset, off_r = 0;
    if (swapped_axes == 2) {
        int t = c;
        c = r;
        r = t;
        off_c = 0;
        off_r = col_day_offset;
    }
    if (c == -100) c = cursor_col, r = cursor_row;
    // The calendar painter places its own lines: columns are days.
    if (calendar_view && !(c == 0 && r == 0)) return cal_cell_rect(c, r, out);
    if (!(c == 0 && r == 0) && !cell_visible(c, r)) return 0;
    int saved = rel_coords;
    if (rel_coords) {
        int sx = swapped_axes == 2 ? cpg->scrly : cpg->scrlx;
        int sy = swapped_axes == 2 ? cpg->scrlx : cpg->scrly;
        if (c != 0) c -= sx + off_c;
        if (r != 0) r -= sy + off_r;
        rel_coords = 0;
    }
    *out = {column_x(c), row_y(r), column_x(c + 1), row_y(r + 1)};
    rel_coords = saved;
    return 1;
}

void cell_text_point(const rect_rec *r, point_rec *p) {
    p->x = (r->left + r->right) >> 1;
    p->y = ((r->top + r->bottom) >> 1) + (font_cell_h >> 2) + 2;
    if (printing) p->y += (int)(1.4 * draw_scale);
}

void cell_center(int c, int r, point_rec *p) {
    rect_rec rc;
    cell_rect(c, r, &rc);
    cell_text_point(&rc, p);
}

int hit_test_cell(int x, int y, int move) {
    if (!cpg) return 0;
    if (calendar_view) {
        int oc = cursor_col, orow = cursor_row;
        if (!cal_hit_test(x, y, move)) return 0;
        return hit_col != oc || hit_row != orow;
    }
    int saved = rel_coords;
    rel_coords = 0;
    int row = -1, col = -1;
    for (int r = 0; r <= page_row_count; r++)
        if (row_y(r) < y && y <= row_y(r + 1)) {
            row = r;
            break;
        }
    for (int c = 0; c <= page_col_count; c++)
        if (column_x(c) < x && x <= column_x(c + 1)) {
            col = c;
            break;
        }
    rel_coords = saved;
    if (row > 0) row += cpg->scrly;
    if (col > 0) col += cpg->scrlx;
    hit_col = col;
    hit_row = row;
    int differs = col != cursor_col || row != cursor_row;
    if (move && col >= 0 && row >= 0) goto_cell(col, row);
    return differs;
}

int count_visible_columns() {
    if (!cpg) return vis_cols = 0;
    int saved = rel_coords;
    rel_coords = 0;
    int w = kind_col_width() + column_extra(2);
    if (cpg->col_width[layout_kind()] <= 0) {
        cpg->col_width[layout_kind()] = 80;
        w = 80 + column_extra(2);
    }
    int b = col_x_tab[1];
    int e = (page_area.right - b) / w + 1;
    if (e > page_col_count + 1) e = page_col_count + 1;
    int n = e - 1;
    if (column_x(e) > page_area.right) n--;
    if (n < 0) n = 0;
    rel_coords = saved;
    return vis_cols = n;
}

int count_visible_rows() {
    if (!cpg) return vis_rows = 0;
    int saved = rel_coords;
    rel_coords = 0;
    int limit = page_row_count + (calendar_view ? 200 : 0);
    int i = 0;
    while (row_y(i) < page_area.bottom && i <= limit) i++;
    if (!calendar_view && row_y(i) > page_area.bottom) i--;
    rel_coords = saved;
    int n = i - 1;
    return vis_rows = n < 0 ? 0 : n;
}

void cell_range_rect(int c1, int r1, int c2, int r2, rect_rec *out) {
    *out = {-1, -1, -1, -1};
    if (!cpg) return;
    order_pair(&c1, &c2);
    order_pair(&r1, &r2);
    if (c1 != 0 && c1 <= cpg->scrlx) c1 = cpg->scrlx + 1;
    if (c2 != 0 && c2 <= cpg->scrlx) c2 = cpg->scrlx + 1;
    if (r1 != 0 && r1 <= cpg->scrly) r1 = cpg->scrly + 1;
    rel_coords++;
    rect_rec a, b;
    cell_rect(c1, r1, &a);
    cell_rect(c2, r2, &b);
    rel_coords--;
    *out = {a.left, a.top, b.right, b.bottom};
    if (out->left < page_area.left) out->left = page_area.left;
    if (out->top < page_area.top) out->top = page_area.top;
    if (out->right > page_area.right) out->right = page_area.right;
    if (out->bottom > page_area.bottom) out->bottom = page_area.bottom;
}
