// The record the side boxes refer to. See side_box.h.
#include "rules/side_box.h"

#include <initializer_list>

#include "model/cells.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/view_flags.h"

// Picks the record in a fixed order: a bound record wins outright, and only without one do the
// page and the cursor cell decide.
service_rec *side_box_bound;

// r as a service-kind record (a service, a line or a clinic), else null.
static service_rec *service_kind(obj_rec *r) {
    if (!r) return nullptr;
    // Each kind is searched by id, so comparing the found pointer with r proves its kind before
    // the cast.
    for (int kind : {OBJ_SERVICE, OBJ_LINE, OBJ_CLINIC})
        if (find_obj(kind, r->id) == r) return (service_rec *)r;
    return nullptr;
}

service_rec *side_box_shift(int master) {
    service_rec *r = nullptr;
    if (side_box_bound) {
        r = side_box_bound;
        if (svc_line_slots(r) > 0)
            if (service_rec *first = (service_rec *)find_obj(OBJ_LINE, r->members[0])) r = first;
    } else if (cpg) {
        int ck = cursor_cell_kind();
        if (ck == CK_SERVICE || (ck == CK_CLINIC && clinic_layer))
            r = service_kind(cur_cell_obj());
        else if (ck == CK_PERSON && (svc_rows || transposed_view) && !clinic_layer && !person_view)
            r = service_kind(cur_row);
    }
    // Only a line is exchanged for its combined service; when that lookup finds nothing, the line
    // itself stays.
    if (master && r && find_obj(OBJ_LINE, r->id) == r)
        if (service_rec *m = (service_rec *)find_obj(OBJ_SERVICE, master_service_of(r))) r = m;
    return r;
}
