// The record the panels work on and the page flags they read. See
// clinic_slots.h.
#include "panels/clinic_slots.h"

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "rules/request_entry.h"

// Finds the staff record under the cursor, from the person view, the selected row or the cell's
// person, and reads the page flags that go with the view. Null means no person there.
obj_rec *current_row_record() {
    if (!cpg) return nullptr;
    if (!acad_sched && person_view) return person_view_staff();
    if ((block_page || clinic_page) && !transposed_view) {
        int r = cursor_row;
        if (r < 1) return nullptr;
        select_row(r);
        // The row's record may be no person, so it must be the very record its id finds among
        // staff.
        return cur_row && find_obj(OBJ_STAFF, cur_row->id) == cur_row ? cur_row : nullptr;
    }
    if (cursor_cell_kind() == 1) {
        int id = cell_obj_id(cursor_col, cursor_row);
        return id > 0 ? find_obj(OBJ_STAFF, id) : nullptr;
    }
    return nullptr;
}

int block_page_view_flag(int n) {
    if (n < 0 || n >= VIEW_FLAGS) return 0;
    if (cpg && (acad_sched || class_view)) return cpg->all_views[n];
    const page_rec *p = find_page_by_type(PAGE_BLOCK);
    return p ? p->all_views[n] : 0;
}
