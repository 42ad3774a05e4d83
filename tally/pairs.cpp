// Pairing tallies. See pairs.h.
//
// A service counts toward the daytime pairings when its didactic switch
// (view_flags[6]) is on, or the page's switch makes every service
// didactic. A partner must share at least 36 % of the column's days
// (truncated; columns shorter than 7 days take any day).
#include "tally/pairs.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/view_flags.h"

// Finds a person's partners by scanning the day arrays of the schedule, and leaves the result in
// pair_mark and pair_days of the staff records. Both tallies share these two fields and wipe them
// before anything else, so each call replaces the result of the one before, even when it returns
// early with 0. A caller has to read the marks before it runs the other tally.
enum { PAIR_DIDACTIC = 6, MAX_CALL_PARTNERS = 40 };

int is_didactic(const service_rec *svc) {
    if (cpg && cpg->all_views[PAIR_DIDACTIC]) return 1;
    return svc && svc->vc.view_flags[PAIR_DIDACTIC];
}

static void clear_pairs() {
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        s->tally.pair_mark = 0;
        s->tally.pair_days = 0;
    }
}

static int day_value(const obj_rec *r, int index) {
    return r->days ? r->days->v[index] : 0;
}

int daytime_pairs(staff_rec *p, const service_rec *svc, int half) {
    clear_pairs();
    if (!p || !svc || !cpg || cursor_col < 1) return 0;
    // b is the first day of the next column, so the range excludes its end. A half cuts it at mid,
    // which belongs to the second half, so no day counts in both.
    int a = day_index(c2jd(cursor_col)), b = day_index(c2jd(cursor_col + 1));
    if (half) {
        int mid = a + block_half(b - a);
        if (half == 1)
            b = mid;
        else
            a = mid;
    }
    if (a < 1) a = 1;
    if (b > DAY_LAST_INDEX + 1) b = DAY_LAST_INDEX + 1;
    int days = b - a;
    if (days <= 0 || !is_didactic(svc)) return 0;
    // A 28-day column needs 28 * 36 / 100 = 10 days and a 7-day one 2. Below 7 days need is 0, but
    // the !count test still demands one day on the service.
    int need = days < 7 ? 0 : days * 36 / 100;
    int partners = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        if (s == p || s->kind_field == p->kind_field) continue;
        int count = 0;
        for (int i = a; i < b; i++)
            if (day_value(s, i) == svc->id) count++;
        if (!count || count < need) continue;
        s->tally.pair_mark = 1;
        partners++;
        // These days run over the whole schedule and take in every didactic service, not just svc.
        // A partner who covers the column while p is elsewhere can therefore stay marked with 0
        // days.
        int together = 0;
        for (int i = 0; i <= DAY_LAST_INDEX; i++) {
            int v = day_value(s, i);
            if (!v || v != day_value(p, i)) continue;
            const service_rec *x = (const service_rec *)find_obj(OBJ_SERVICE, v);
            if (x && is_didactic(x)) together++;
        }
        s->tally.pair_days = (int16_t)together;
    }
    return partners;
}

int call_pairs(staff_rec *p) {
    clear_pairs();
    if (!p) return 0;
    build_sel_list(OBJ_STAFF);
    int taken = 0;
    for (int k = 0; k < sel_count && taken < MAX_CALL_PARTNERS; k++) {
        obj_rec *o = sel_objs[k];
        if (!o || find_obj(OBJ_STAFF, o->id) != o) continue;
        staff_rec *s = (staff_rec *)o;
        // The mark doubles as the duplicate test: a person listed twice uses one of the 40 places.
        if (s == p || s->kind_field == p->kind_field || s->tally.pair_mark) continue;
        s->tally.pair_mark = 1;
        taken++;
    }
    int with_days = 0;
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *svc = (service_rec *)o;
        int slots = svc_line_slots(svc);
        if (svc->nlines < 0 || slots < 2) continue;
        // The extra element is for the service's own row, which joins its member lines when
        // svc_rows is set.
        const obj_rec *arrays[MAX_MEMBERS + 1];
        int n = 0;
        if (svc_rows && svc->days) arrays[n++] = svc;
        for (int m = 0; m < MAX_MEMBERS && m < slots; m++) {
            const obj_rec *l = find_obj(OBJ_LINE, svc->members[m]);
            if (l && l->days && n < MAX_MEMBERS + 1) arrays[n++] = l;
        }
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int on = 0;
            for (int k = 0; k < n && !on; k++) on = (arrays[k]->days->v[i] & 0x0fff) == p->id;
            if (!on) continue;
            for (obj_rec *q = staff_list; q; q = q->next) {
                staff_rec *s = (staff_rec *)q;
                if (!s->tally.pair_mark) continue;
                // There is no break after a match: a partner on two lines that day gains 2, and
                // the sum carries on over the other services.
                for (int k = 0; k < n; k++)
                    if ((arrays[k]->days->v[i] & 0x0fff) == s->id) s->tally.pair_days++;
            }
        }
    }
    for (obj_rec *q = staff_list; q; q = q->next)
        if (((staff_rec *)q)->tally.pair_days) with_days++;
    return with_days;
}
