// Code highlighting. See highlight.h.
#include "views/highlight.h"

#include "model/view_flags.h"
#include "views/redraw.h"

void set_highlight_code(int code) {
    if (!code || !cpg) return;
    redraw_cells(0, 0, page_col_count, page_row_count);
}

void reset_hl_counts() {}

void update_cursor_highlight() {}

int hl_person_shown() {
    return 0;
}
