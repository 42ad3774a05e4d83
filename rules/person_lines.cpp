// The shift lines one person may take. See person_lines.h.
#include "rules/person_lines.h"

#include "model/objects.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/staffing.h"
#include "shell/settings.h"

// Whether the line's active dates reach into the current page.
static int active_in_page(const service_rec *l) {
    if (!cpg) return 1;
    // The first day after the page: with jd 100 and 28 days it is 128, so a line starting on 127
    // counts and one starting on 128 does not.
    int end = cpg->jd + cpg->ndays;
    if (l->start_day && l->start_day >= end) return 0;
    // The end day itself still counts, and a 0 start or end leaves that side open.
    if (l->end_day && l->end_day < cpg->jd) return 0;
    return 1;
}

// The number of sites in use.
static int sites_in_use() {
    int n = 0;
    // Counting stops at 2, as the caller only asks whether there is more than one.
    for (obj_rec *o = site_list; o && n < 2; o = o->next) n++;
    return n;
}

int list_staff_lines(staff_rec *s, service_rec **out, int site) {
    int n = 0;
    if (out) out[0] = nullptr;
    if (!s) return 0;
    int by_site = site > 0 && sites_in_use() > 1;
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *svc = (service_rec *)o;
        if (by_site && svc->site != site) continue;
        int slots = svc_line_slots(svc);
        for (int k = 0; k < slots && k < MAX_MEMBERS; k++) {
            service_rec *l = (service_rec *)find_obj(OBJ_LINE, svc->members[k]);
            if (!l || !active_in_page(l)) continue;
            if (l->cond > 1 || !(l->weekdays || l->sdoh || l->cvru)) continue;
            if (person_view && settings.req_off_whole_slot && !l->reqa) continue;
            if (!can_work_shift(s, l, 0)) continue;
            // Matches past the limit are not stored; the null after the last one may land at index
            // STAFF_LINES_MAX, hence the extra place in out.
            if (out && n < STAFF_LINES_MAX) out[n] = l, out[n + 1] = nullptr;
            n++;
        }
    }
    return n > STAFF_LINES_MAX ? STAFF_LINES_MAX : n;
}

int count_line_sites(service_rec *const *lines) {
    uint8_t seen[LINE_SITES_MAX] = {};
    int n = 0;
    for (int i = 0; lines && lines[i]; i++) {
        int id = lines[i]->site;
        // Repeats and ids outside the table are skipped: sites 3, 3, 7 and 45 count as 2.
        if (id < 0 || id >= LINE_SITES_MAX || seen[id]) continue;
        seen[id] = 1;
        n++;
    }
    return n;
}
