// The sequence-rule margin of a repaint: how far either side of an edited
// cell the sequence marks of the persons it concerns may change.
#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/seq_rules.h"
#include "model/view_flags.h"

int seq_rule_margin(int person_id, int line_id) {
    if (!line_id) return 0;
    int jd = c2jd(cursor_col);
    staff_rec *named = person_id > 0 ? (staff_rec *)find_obj(OBJ_STAFF, person_id) : nullptr;
    staff_rec *at_cursor = nullptr;
    if (obj_kind_of_cell(cursor_cell_kind()) == OBJ_STAFF) {
        int id = cell_obj_id(cursor_col, cursor_row);
        at_cursor = id > 0 ? (staff_rec *)find_obj(OBJ_STAFF, id) : nullptr;
    }
    int a = seq_person_limit(named, jd, line_id);
    int b = at_cursor && at_cursor != named ? seq_person_limit(at_cursor, jd, line_id) : 0;
    return a > b ? a : b;
}

void widen_by_seq_margin(int *c1, int *c2, int person_id, int line_id) {
    int margin = seq_rule_margin(person_id, line_id);
    *c1 = *c1 - margin > 0 ? *c1 - margin : 0;
    *c2 = *c2 + margin < page_col_count ? *c2 + margin : page_col_count;
}
