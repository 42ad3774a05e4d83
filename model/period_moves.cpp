// Moves of the shown period of the current page: never before the
// schedule's first day nor past its last.
#include "model/period_moves.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "tally/compute.h"
#include "views/redraw.h"

enum { SCROLL_DAYS = 91, SCROLL_DAYS_ALT = 14 };

void set_page_first_day(int day) {
    if (!cpg) return;
    int old = cpg->jd;
    cpg->jd = day;
    if (cpg->kind_field != PAGE_BLOCK) return;
    for (int s = 0; s <= 2; s++) {
        cpg->mode_jd[s] = day;
        cpg->mode_ndays[s] += old - day;
    }
}

void sync_block_page_dates() {
    if (!cpg) return;
    for (obj_rec *o = page_list; o; o = o->next) {
        if (o->kind_field != PAGE_BLOCK) continue;
        page_rec *p = (page_rec *)o;
        p->jd = cpg->jd;
        p->ndays = cpg->ndays;
    }
}

int scroll_page_dates(int forward, int apply) {
    if (!cpg) return 0;
    int step = (key_state(VKEY_MENU) & 0x8000) ? SCROLL_DAYS_ALT : SCROLL_DAYS;
    int first = cpg->jd + (forward ? step : -step);
    if (first < sched_first_jd || first + cpg->ndays > sched_last_jd) return 0;
    if (apply) {
        cpg->jd = first;
        compute_tallies(0);
        full_redraw();
        refresh_all_views();
    }
    return 1;
}
