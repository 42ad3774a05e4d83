// Clearing day values that name persons who no longer exist. See
// dead_refs.h.
//
// A line's day value is a person id in its low twelve bits; a value with
// a flag bit set, a negative one, or a value on a count row is a code of
// its own and is never touched here, lest a coded value be taken for a
// person and cleared.
#include "model/dead_refs.h"

#include <vector>

#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"

enum { PLAIN_PERSON_MAX = 0x0fff };

int drop_dead_refs() {
    std::vector<unsigned char> alive(PLAIN_PERSON_MAX + 1, 0);
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o->id > 0 && o->id <= PLAIN_PERSON_MAX) alive[o->id] = 1;
    int cleared = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        if (!o->days || is_count_row(o)) continue;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int v = o->days->v[i];
            if (v <= 0 || v > PLAIN_PERSON_MAX || alive[v]) continue;
            o->days->v[i] = 0;
            cleared++;
        }
    }
    return cleared;
}
