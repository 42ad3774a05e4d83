// The recount, refresh and repaint a change asks for, through the hooks the
// shell sets (see change_hooks.h).
#include "model/change_hooks.h"

// Static storage starts every hook as null, so the routines below can be called before the shell
// has filled the table.
change_hooks_rec change_hooks;

unsigned char tally_show_all_rows;
unsigned char refresh_hold;
unsigned char scroll_tracking;
unsigned char sel_state;
unsigned char arrow_held;
unsigned char arrow_step;

void compute_tallies(int unit) {
    if (change_hooks.compute_tallies) change_hooks.compute_tallies(unit);
}

int tally_service_rows(const service_rec *s) {
    return change_hooks.tally_service_rows ? change_hooks.tally_service_rows(s) : 0;
}

// Without a hook the 0 reaches row_day_value as its result, and the cell in the transposed view
// reads as empty.
int tally_service_staff(const service_rec *s, int k, int index) {
    return change_hooks.tally_service_staff ? change_hooks.tally_service_staff(s, k, index) : 0;
}

// set_cell calls this before redraw_cells, so that the repaint follows the recount.
int tally_single_row(obj_rec *r) {
    return change_hooks.tally_single_row ? change_hooks.tally_single_row(r) : 0;
}

int tally_if_needed(int row) {
    return change_hooks.tally_if_needed ? change_hooks.tally_if_needed(row) : 0;
}

void tally_new_year(int year_start) {
    if (change_hooks.tally_new_year) change_hooks.tally_new_year(year_start);
}

// Callers cannot tell a missing hook from a hook that answered 0.
int refresh_all_views() {
    return change_hooks.refresh_all_views ? change_hooks.refresh_all_views() : 0;
}

void refresh_find_for_cursor() {
    if (change_hooks.refresh_find_for_cursor) change_hooks.refresh_find_for_cursor();
}

void redraw_cursor_cell() {
    if (change_hooks.redraw_cursor_cell) change_hooks.redraw_cursor_cell();
}

// The corners are given column first, then row. set_cell passes (0, row, page_col_count, row) for
// a whole row and (col, 0, col, page_row_count) for a whole column.
void redraw_cells(int c1, int r1, int c2, int r2) {
    if (change_hooks.redraw_cells) change_hooks.redraw_cells(c1, r1, c2, r2);
}

void redraw_row(int r) {
    if (change_hooks.redraw_row) change_hooks.redraw_row(r);
}

void redraw_all_cells() {
    if (change_hooks.redraw_all_cells) change_hooks.redraw_all_cells();
}

void redraw_header() {
    if (change_hooks.redraw_header) change_hooks.redraw_header();
}

void redraw_client() {
    if (change_hooks.redraw_client) change_hooks.redraw_client();
}

void full_redraw() {
    if (change_hooks.full_redraw) change_hooks.full_redraw();
}
