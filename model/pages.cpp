// Page lookups: pages by type, in list order.
#include "model/pages.h"

#include "model/calendar.h"
#include "model/objects.h"

page_rec *find_page_by_type(int type) {
    for (obj_rec *o = page_list; o; o = o->next)
        if (o->kind_field == type) return (page_rec *)o;
    return nullptr;
}

page_rec *first_call_page() {
    for (obj_rec *o = page_list; o; o = o->next)
        if (o->kind_field == PAGE_CALL || o->kind_field == PAGE_SHIFT) return (page_rec *)o;
    return nullptr;
}

int count_block_pages() {
    int n = 0;
    for (obj_rec *o = page_list; o; o = o->next)
        if (o->kind_field == PAGE_BLOCK) n++;
    return n;
}

int staff_rank_in_type(const obj_rec *person) {
    if (!person) return 0;
    int n = 1;
    for (obj_rec *o = staff_list; o; o = o->next) {
        if (o == person) return n;
        if (o->kind_field == person->kind_field) n++;
    }
    return 0;
}

int is_call_schedule() {
    return !acad_sched;
}
