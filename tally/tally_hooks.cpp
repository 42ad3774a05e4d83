// The tally engine's entry points that the data model calls. See
// tally_hooks.h.
//
// One person is recounted by cutting the staff list to that person for the
// length of one compute_tallies run: the list head and the person's next
// link are put back afterwards, so the run sees no other person and
// touches no other person's columns.
#include "tally/tally_hooks.h"

#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "tally/compute.h"

status_hooks_rec status_hooks;
int (*view_span_hook)(int flags);
double (*note_weight_hook)(const obj_rec *r, int index);

int do_tally_single_row(obj_rec *r) {
    if (!r) return 0;
    if (!cpg) return 0;
    int persons = !svc_rows && r->kind_field >= 0 && find_obj(OBJ_STAFF, r->id) == r;
    if (!persons) {
        compute_tallies(cpg->col_unit);
        return 0;
    }
    obj_rec *head = staff_list, *next = r->next;
    staff_list = r;
    r->next = nullptr;
    compute_tallies(cpg->col_unit);
    r->next = next;
    staff_list = head;
    return 0;
}

int do_tally_if_needed(int row) {
    if (row > 0 && cpg && (block_page || (call_page && col_days == 7))) {
        select_row(row);
        if (cur_row && find_obj(OBJ_STAFF, cur_row->id) == cur_row) tally_single_row(cur_row);
        return 0;
    }
    return row;
}
