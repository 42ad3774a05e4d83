// The names of a person's clinics. See clinic_names.h.
//
// Not built yet: the clinics box and the weekly clinic plans are not in
// the program, so only the clinic a half-day array names on the day is
// known; a weekly clinic gives no name.
#include "panels/clinic_names.h"

#include "model/objects.h"
#include "model/records.h"

const char *clinic_row_name(const staff_rec *p, int half, int index) {
    if (!p || half < 0 || half > 2 || index < 1 || index > DAY_LAST_INDEX) return nullptr;
    const day_array_rec *a = half == 0 ? p->clinic_am : half == 1 ? p->clinic_pm : p->clinic_eve;
    int id = a ? a->v[index] & 0x0fff : 0;
    const obj_rec *c = id > 0 ? find_obj(OBJ_CLINIC, id) : nullptr;
    return c && c->name[0] ? c->name : nullptr;
}
