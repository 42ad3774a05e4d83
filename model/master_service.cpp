// Combined (master) services of the views.
#include "model/master_service.h"

#include "model/calendar.h"
#include "model/objects.h"

int master_service_of(const service_rec *s) {
    if (!s || acad_sched || s->parent <= 0) return 0;
    const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, s->parent);
    return svc && svc->vons ? svc->id : 0;
}
