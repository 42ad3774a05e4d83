// A person's links into other groups' schedules. See xsched_links.h.
#include "model/xsched_links.h"

// Asks the web client, through a function pointer that may be null, for a person's links, then
// carries day indexes and record lookups over into the linked schedule.
int (*xsched_links_hook)(const staff_rec *s, xsched_link_rec *out, int max);

int has_xsched_person(const staff_rec *s) {
    xsched_link_rec one;
    return s && xsched_person_links(s, &one, 1) > 0;
}

int xsched_person_links(const staff_rec *s, xsched_link_rec *out, int max) {
    return s && xsched_links_hook ? xsched_links_hook(s, out, max) : 0;
}

int xsched_day_index(const xsched_link_rec *link, int index) {
    if (!link || !link->other || !link->other->days) return 0;
    // Index 5 with offset -7 gives -2, which lies before the first day, so the answer is 0.
    int there = index + link->day_offset;
    return there >= 1 && there <= DAY_LAST_INDEX ? there : 0;
}

obj_rec *find_xsched_obj(int kind, int id, const xsched_link_rec *link) {
    if (!link) return nullptr;
    obj_rec *list = kind == OBJ_SERVICE ? link->services : kind == OBJ_LINE ? link->lines : nullptr;
    for (obj_rec *o = list; o; o = o->next)
        if (o->id == id) return o;
    return nullptr;
}
