// Header lines computed from the records: the current page (TOPG), the web
// view's look-ahead (LDPG), the page summary (PSUM), the check-out user for
// large staffs (POBY), the all-staff view (ALST), mixed-case names (NCOK) and
// the first filled day of the shift lines (FDOC).
#include <initializer_list>

#include "model/objects.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "schedfile/header_records.h"
#include "schedfile/writer.h"
#include "shell/settings.h"

void put_ldpg(const void *, const tag_row *) {
    if (!sch_info.cur_page_id) return;
    int ahead = 0;
    for (obj_rec *r = page_list; r; r = r->next) {
        const page_rec *p = (const page_rec *)r;
        if (p->kind_field != PAGE_CALL && p->kind_field != PAGE_SHIFT && p->kind_field != PAGE_CLINIC)
            continue;
        int period = p->frame[1];
        if (period == 0) {
            ahead = 0;
            break;
        }
        if (period == 1 && ahead < 31) ahead = 31;
        if (period > 2) ahead = period + p->frame[4] + p->frame[5];
    }
    if (ahead > 120) ahead = 0;
    sch_printf("LDPG=%d %d\n", last_call_page_type, ahead);
}

void put_psum(const void *, const tag_row *) {
    sch_printf("PSUM=");
    for (int type : {PAGE_CALL, PAGE_SHIFT, PAGE_CLINIC})
        for (obj_rec *r = page_list; r; r = r->next)
            if (r->kind_field == type) {
                sch_printf("%d %d ", type, ((const page_rec *)r)->publ);
                break;
            }
    sch_write("\n", 1);
}

// Whether the schedule holds more than n persons: the walk stops there.
static bool persons_above(int n) {
    for (obj_rec *r = staff_list; r; r = r->next)
        if (--n < 0) return true;
    return false;
}

void put_poby(const void *, const tag_row *) {
    if (persons_above(50)) write_text_line("POBY", sch_info.checkout_user ? sch_info.checkout_user : "");
}

void put_alst(const void *, const tag_row *) {
    if (!settings.all_staff_view) return;
    int total = 0, first = -1;
    for (obj_rec *r = page_list; r; r = r->next) {
        const page_rec *p = (const page_rec *)r;
        if (!p->web_publish) continue;
        int n = 0;
        for (obj_rec *s = staff_list; s; s = s->next) n += s->kind_field == p->staff_type;
        if (first < 0) first = n;
        total += n;
    }
    if (total < 40 || (first >= 0 && first < 10 && total < 60)) sch_printf("ALST=1\n");
}

void put_ncok(const void *, const tag_row *) {
    const char *names[100];
    int n = 0;
    for (obj_rec *r = staff_list; r && n < 100; r = r->next) names[n++] = r->name;
    if (names_mixed_case(names, n)) sch_printf("NCOK=1\n");
}

void put_fdoc(const void *, const tag_row *) {
    int first = 1165;
    for (obj_rec *r = line_list; r; r = r->next) {
        if (!r->base_days) continue;
        for (int i = 1; i < first && i <= DAY_LAST_INDEX; i++)
            if (r->base_days->v[i]) {
                first = i;
                break;
            }
    }
    sch_printf("FDOC=%d\n", first);
}
