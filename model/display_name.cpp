// The text a view shows for a record. The all-staff block view, which
// shows the staff type's name, is not built yet.
#include "model/display_name.h"

#include "model/records.h"
#include "model/view_flags.h"

const char *obj_display_name(const obj_rec *r) {
    if (!r) return nullptr;
    if (calendar_view || !r->abbr[0]) return r->name;
    return r->abbr;
}
