// Page lookups: pages by type, in list order.
#include "model/pages.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "shell/settings.h"

// Answers questions about pages, staff and line marks by walking the store's linked lists from
// their heads. The page and staff walks compare kind_field, while line_mark_kinds gathers bits
// from the lines' xpay arrays. scan_line_marks builds on that and is the one function here that
// changes anything, namely the tally pay switches in the settings.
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

int line_mark_kinds(int first, int last) {
    enum { ALL = LINE_MARK_EXTRA_PAY | LINE_MARK_REMOTE | LINE_MARK_PTO };
    // Clamping keeps the scan within the day indexes; a range wholly outside them leaves the loop
    // empty and gives 0.
    if (first < 1) first = 1;
    if (last > DAY_LAST_INDEX) last = DAY_LAST_INDEX;
    int found = 0;
    for (obj_rec *o = line_list; o && found != ALL; o = o->next) {
        if (!o->xpay) continue;
        const int16_t *v = o->xpay->v;
        for (int i = first; i <= last && found != ALL; i++) {
            if (!v[i]) continue;
            // One entry can add several kinds: 0x0042 marks both extra pay and PTO.
            if (v[i] & 0x0003) found |= LINE_MARK_EXTRA_PAY;
            if (v[i] & 0x0030) found |= LINE_MARK_REMOTE;
            if (v[i] & 0x0040) found |= LINE_MARK_PTO;
        }
    }
    return found;
}

int scan_line_marks() {
    int found = line_mark_kinds(10, 1154);
    uint8_t &pay = settings.infobox_tally_pay;
    // A kind that is found leaves its switches as they stand.
    if (!(found & LINE_MARK_EXTRA_PAY)) pay |= TALLY_PAY_REGULAR | TALLY_PAY_EXTRA;
    if (!(found & LINE_MARK_REMOTE)) pay |= TALLY_PAY_ON_SITE | TALLY_PAY_TELEHEALTH;
    if (!(found & LINE_MARK_PTO)) pay &= (uint8_t)~TALLY_PAY_VAC_CREDITS;
    return found;
}
