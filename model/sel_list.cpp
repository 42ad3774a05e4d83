// The InfoBox selection list, for now every record of a kind.
#include "model/sel_list.h"

#include "model/objects.h"

int sel_ids[SEL_MAX];
obj_rec *sel_objs[SEL_MAX];
int sel_count;

int build_sel_list(int kind) {
    sel_count = 0;
    for (obj_rec *r = first_obj(kind); r && sel_count < SEL_MAX; r = r->next) {
        sel_ids[sel_count] = r->id;
        sel_objs[sel_count] = r;
        sel_count++;
    }
    lists_changed = 0;
    return sel_count;
}

void sel_list_clear() {
    sel_count = 0;
}
