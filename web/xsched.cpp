// Links of persons into other groups' schedules held in memory. See xsched.h.
#include "web/xsched.h"

#include "model/records.h"

enum { XSCHED_TABLE = 64 };

static xsched_link_rec links[XSCHED_TABLE];
static int link_count;

int has_xsched_person(const staff_rec *s) {
    for (int i = 0; s && i < link_count; i++)
        if (links[i].person_id == s->id && links[i].person_unid == s->unid) return 1;
    return 0;
}

int xsched_person_links(const staff_rec *s, xsched_link_rec *out, int max) {
    int n = 0;
    for (int i = 0; s && i < link_count && n < max; i++)
        if (links[i].person_id == s->id && links[i].person_unid == s->unid) out[n++] = links[i];
    return n;
}

int add_xsched_link(const xsched_link_rec *link) {
    if (!link || link->person_id <= 0 || !link->other || link_count >= XSCHED_TABLE) return -1;
    links[link_count++] = *link;
    return 0;
}

void clear_xsched_links() {
    link_count = 0;
}

obj_rec *find_xsched_service(const xsched_link_rec *link, int id) {
    for (obj_rec *o = link ? link->services : nullptr; o; o = o->next)
        if (o->id == id) return o;
    return nullptr;
}
