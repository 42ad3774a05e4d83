// The text a view shows for a record. The staff type's name that the
// all-staff view shows with several staff types selected (BLAB 2) is not
// given here yet.
#include "model/display_name.h"

#include "model/cells.h"
#include "model/records.h"
#include "model/view_flags.h"

const char *obj_display_name(const obj_rec *r) {
    if (!r) return nullptr;
    if (calendar_view) return r->name;
    return shown_abbr(r);
}
