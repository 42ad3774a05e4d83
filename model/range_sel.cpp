// The range selection of the grid.
#include "model/range_sel.h"

#include "model/change_hooks.h"

// Sorts the two corner cells into bounds on demand; the globals keep their order.
int sel_anchor_col, sel_anchor_row, sel_end_col, sel_end_row;

int range_selection(int out[4]) {
    // out is left unwritten here, so test the result before reading it.
    if (sel_state != 1) return 0;
    if (out) {
        out[0] = sel_anchor_col < sel_end_col ? sel_anchor_col : sel_end_col;
        out[1] = sel_anchor_row < sel_end_row ? sel_anchor_row : sel_end_row;
        out[2] = sel_anchor_col < sel_end_col ? sel_end_col : sel_anchor_col;
        out[3] = sel_anchor_row < sel_end_row ? sel_end_row : sel_anchor_row;
    }
    return 1;
}
