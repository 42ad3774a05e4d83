// Code highlighting. See highlight.h.
//
// The cursor highlight and its colours belong to the page painters, which
// are not built yet; until then a new highlighted code only repaints the
// page's cells, so that what is drawn from the code is worked out again.
#include "views/highlight.h"

#include "model/view_flags.h"
#include "views/redraw.h"

void set_highlight_code(int code) {
    if (!code || !cpg) return;
    redraw_cells(0, 0, page_col_count, page_row_count);
}
