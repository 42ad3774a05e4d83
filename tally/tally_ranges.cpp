// Every person's tally range. See tally_ranges.h.
#include "tally/tally_ranges.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/periods.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "tally/view_period.h"

unsigned char tally_span_mode;
int custom_tally_range[2];

// The range of the block period holding a day, 0 when none.
static int block_period_at(int jd, int *first, int *end) {
    int out[4];
    if (block_periods(0, jd, jd, out, nullptr, 4, nullptr, nullptr) < 2) return 0;
    *first = out[0];
    *end = out[1];
    return *end > *first;
}

int set_tally_ranges() {
    int first = sched_first_jd, end = sched_last_jd + 1;
    int by_type = 0;
    if (cpg && (cpg->kind_field == PAGE_CALL || cpg->kind_field == PAGE_SHIFT) && !acad_sched) {
        first = year_first_jd ? year_first_jd : sched_first_jd;
        end = (year_last_jd ? year_last_jd : sched_last_jd) + 1;
    } else if (cpg && cpg->kind_field == PAGE_SHIFT) {
        first = cpg->jd;
        end = cpg->jd + cpg->ndays;
        if (page_period_kind(cpg) > 0 && cursor_col > 0) block_period_at(c2jd(cursor_col), &first, &end);
    } else if (acad_sched) {
        by_type = 1;
    }
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        int a = first, b = end;
        if (by_type) {
            const page_rec *bp = find_skill_page(p->kind_field);
            if (bp) {
                a = bp->jd;
                b = bp->jd + bp->ndays;
            }
        }
        p->tally.range_first = a;
        p->tally.range_end = b;
    }
    return ++assign_change_count;
}

void use_tally_span_settings() {
    tally_span_mode = settings.tally_span_mode;
    custom_tally_range[0] = settings.custom_tally_range[0];
    custom_tally_range[1] = settings.custom_tally_range[1];
}
