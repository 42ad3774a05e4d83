// The view and tally period of the current page. The period box, the
// extra days, the year switch and the stored views are not built yet: a
// period is moved by its own length (a month, N days, or the block holding
// the day next to the page), within the schedule's days.
#include "tally/view_period.h"

#include "model/calendar.h"
#include "model/periods.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "tally/compute.h"
#include "views/redraw.h"

int page_period_kind(const page_rec *p) {
    return p ? p->frame[1] : 0;
}

int page_period_shift(const page_rec *p) {
    return p ? p->frame[2] : 0;
}

// The period holding a day: its first day and length; 0 when none.
static int period_of(int jd, int *first, int *days) {
    int kind = page_period_kind(cpg);
    if (kind == 1) {
        *first = jd - day_of_month(jd) + 1;
        int next = *first + 31;
        *days = next - day_of_month(next) + 1 - *first;
        return 1;
    }
    if (kind > 1) {
        int origin = sched_first_jd + page_period_shift(cpg);
        int k = (jd - origin) / kind - (jd < origin && (jd - origin) % kind ? 1 : 0);
        *first = origin + k * kind;
        *days = kind;
        return 1;
    }
    int out[4];
    if (block_periods(0, jd, jd, out, nullptr, 4, nullptr, nullptr) < 2) return 0;
    *first = out[0];
    *days = out[1] - out[0];
    return *days > 0;
}

int set_view_period(int flags) {
    if (!cpg) return 0;
    int anchor = cpg->jd + cpg->ndays / 2;
    if (flags & VP_NEXT) anchor = cpg->jd + cpg->ndays;
    if (flags & VP_PREV) anchor = cpg->jd - 1;
    int first, days;
    if (!period_of(anchor, &first, &days)) return 0;
    if (first < sched_first_jd) {
        days -= sched_first_jd - first;
        first = sched_first_jd;
    }
    if (first + days > sched_last_jd) days = sched_last_jd - first;
    if (days < 1) return 0;
    if (first == cpg->jd && days == cpg->ndays) return 1;
    if (flags & VP_APPLY) {
        cpg->jd = first;
        cpg->ndays = days;
        if (flags & VP_REDRAW) {
            compute_tallies(cpg->col_unit);
            full_redraw();
        }
    }
    return 0;
}
