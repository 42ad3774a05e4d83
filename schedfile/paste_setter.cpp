// The cursor-cell setter of the native clipboard, direct path.
//
// The full setter applies a block schedule's entry like a paste: it copies
// the cell just written into the internal copy, takes the tentative change
// back and pastes the copy through the paste path, which honours locks and
// block rules. The paste path is not built yet, so every entry takes the
// direct path: one kind-1 undo step of the row, the entry written over the
// cursor cell's days, the row re-tallied and its cells repainted.
#include "schedfile/paste_setter.h"

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "tally/tally_hooks.h"
#include "views/day_marks.h"
#include "views/redraw.h"

enum { UNDO_ROW = 1 };

int set_cell_by_entry_text(const char *text) {
    unsigned char keep = abbr_match;
    abbr_match = 1;
    int r = set_cell_by_text(text);
    abbr_match = keep;
    return r;
}

int set_cursor_cell(int id, const char *text, int prereq_check) {
    (void)prereq_check;
    if (!cpg || cursor_row < 1 || cursor_col < 1) return 0;
    if (!select_row(cursor_row) || !cur_row) return 0;
    obj_rec *row = cur_row;
    if ((call_page || shift_page) && day_mark_lock(cursor_row, column_day_index(cursor_col))) return 0;
    select_row(cursor_row);
    undo_enabled = 1;
    undo_push(UNDO_ROW, row, 0, 0);
    int kind = cursor_cell_kind();
    if (!id && text && text[0] && svc_rows) {
        int k = kind == CK_PERSON ? OBJ_STAFF : kind == CK_CLINIC ? OBJ_CLINIC : OBJ_SERVICE;
        if (!find_id_by_name(k, text)) {
            unsigned char keep = abbr_match;
            abbr_match = 1;
            id = find_obj_by_text(k, text);
            abbr_match = keep;
        }
    }
    if (id || !text || !text[0])
        set_cell(cursor_col, cursor_row, id);
    else
        set_cell_by_entry_text(text);
    mark_modified();
    tally_single_row(row);
    redraw_cells(0, cursor_row, page_col_count, cursor_row);
    refresh_all_views();
    return 1;
}
