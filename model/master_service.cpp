// Combined (master) services: whether a row belongs to an away service
// shown on the schedule (see master_service.h).
#include "model/master_service.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"

unsigned char member_index;
unsigned char reading_day_row;

service_rec *line_master_rec(const service_rec *line) {
    if (!line) return nullptr;
    obj_rec *s = line->parent > 0 ? find_obj(OBJ_SERVICE, line->parent) : nullptr;
    return s ? (service_rec *)s : (service_rec *)line;
}

int line_master_id(const service_rec *line) {
    return line ? line_master_rec(line)->id : 0;
}

// The master service of a record known to be a service or a line, its
// parent service given (null when it has none).
static int master_of_service(const service_rec *s, const service_rec *parent) {
    const service_rec *svc = parent ? parent : s;
    if (!svc->vons) return 0;
    if (svc->cond) return svc->id;
    if (s->parent <= 0) {
        member_index = 1;
        return svc->id;
    }
    int slots = svc->nlines < 0 ? -svc->nlines : svc->nlines;
    member_index = 1;
    for (int k = 0; k < slots && k < MAX_MEMBERS; k++)
        if (svc->members[k] == s->id) member_index = (unsigned char)(k + 1);
    return svc->id;
}

int master_service_of(const service_rec *s) {
    member_index = 0;
    if (acad_sched || class_view || (person_view && !reading_day_row) || !s) return 0;
    // A record of another kind (a site, a page that a box or a row took
    // for its line) is no service: it is told apart before any service
    // field is read.
    if (find_in_list(s->id, site_list) == (const obj_rec *)s) return 0;
    if (find_in_list(s->id, service_list) != (const obj_rec *)s &&
        find_in_list(s->id, line_list) != (const obj_rec *)s)
        return 0;
    const service_rec *parent =
        s->parent > 0 ? (const service_rec *)find_obj(OBJ_SERVICE, s->parent) : nullptr;
    return master_of_service(s, parent);
}

int master_service_of_line(const service_rec *line, const service_rec *parent) {
    member_index = 0;
    if (acad_sched || class_view || (person_view && !reading_day_row) || !line) return 0;
    return master_of_service(line, parent);
}

int master_service_any(const service_rec *s) {
    unsigned char saved = class_view;
    class_view = 0;
    int id = master_service_of(s);
    class_view = saved;
    return id;
}

int master_service_plain(const service_rec *s) {
    unsigned char saved = class_view;
    int saved_person = person_view;
    class_view = 0;
    person_view = 0;
    int id = master_service_of(s);
    class_view = saved;
    person_view = saved_person;
    return id;
}
