// The cursor cell of the grid: keeping it inside the page and in view, and
// ending a range selection.
#include "views/cursor.h"

#include "model/records.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "views/geometry.h"
#include "views/redraw.h"

void clear_range_selection(int repaint) {
    if (!sel_state) return;
    sel_state = 0;
    if (repaint) full_redraw();
}

int check_row_scroll(int flag) {
    (void)flag;
    if (!cpg || calendar_view || cpg->scrly <= 0) return 0;
    if (cpg->scrly < page_row_count) return 0;
    cpg->scrly = 0;
    cursor_col = cursor_row = 1;
    return 1;
}

int clamp_cursor(int bits) {
    if (!cpg) return 0;
    int moved = 0;
    if (bits & 1) {
        int col = cursor_col > table_col_count ? table_col_count : cursor_col;
        int row = cursor_row > table_row_count ? table_row_count : cursor_row;
        if (col < 0) col = 0;
        if (row < 0) row = 0;
        moved = col != cursor_col || row != cursor_row;
        cursor_col = col;
        cursor_row = row;
    }
    if (bits & 2) {
        int rows = count_visible_rows(), cols = count_visible_columns();
        if (cursor_row > 0 && cursor_row <= cpg->scrly) cpg->scrly = cursor_row - 1, moved = 1;
        if (rows > 0 && cursor_row > cpg->scrly + rows) cpg->scrly = cursor_row - rows, moved = 1;
        if (cursor_col > 0 && cursor_col <= cpg->scrlx) cpg->scrlx = cursor_col - 1, moved = 1;
        if (cols > 0 && cursor_col > cpg->scrlx + cols) cpg->scrlx = cursor_col - cols, moved = 1;
    }
    return moved;
}
