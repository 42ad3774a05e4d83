// The names of a person's clinics. See clinic_names.h.
#include "panels/clinic_names.h"

#include "model/objects.h"
#include "model/records.h"

const char *clinic_row_name(const staff_rec *p, int which, int index) {
    if (!p || index < 1 || index > DAY_LAST_INDEX) return nullptr;
    const day_array_rec *a = which == CLINIC_WHICH_EVE  ? p->clinic_eve
                             : which == CLINIC_WHICH_AM ? p->clinic_am
                                                        : p->clinic_pm;
    int v = a ? a->v[index] : 0;
    // The flag bits stay on the id: a marked entry is no clinic's id.
    const obj_rec *c = v > 0 ? find_obj(OBJ_CLINIC, v) : nullptr;
    return c && c->name[0] ? c->name : nullptr;
}
