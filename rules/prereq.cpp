// Prerequisites of a service. See prereq.h.
#include "rules/prereq.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/view_flags.h"
#include "shell/settings.h"

// The block page of the person's staff type (the current one first).
static const page_rec *prereq_page(const staff_rec *s) {
    // The page picked here decides where check_prereq starts counting, so with several block pages
    // of one staff type the open one gives the period.
    if (cpg && cpg->kind_field == PAGE_BLOCK && cpg->staff_type == s->kind_field) return cpg;
    for (obj_rec *o = page_list; o; o = o->next) {
        const page_rec *p = (const page_rec *)o;
        if (p->kind_field == PAGE_BLOCK && p->staff_type == s->kind_field) return p;
    }
    return nullptr;
}

// The list is packed from slot 0 and the first zero id ends it, so the count is also the index of
// the first free slot.
static int prereq_count(const service_rec *svc) {
    int n = 0;
    while (n < MAX_PREREQS && svc->pq[n][0] != 0) n++;
    return n;
}

// Appends to text at *len, bounded.
static void add_text(char *text, int size, int *len, const char *piece) {
    int w = snprintf(text + *len, size - *len, "%s", piece);
    // snprintf returns the length it wanted, not what fitted. After a cut, the length is pinned to
    // the terminator at size - 1, so later pieces add nothing and never write past the buffer.
    if (w > 0) *len = *len + w < size ? *len + w : size - 1;
}

int check_prereq(const service_rec *svc, const staff_rec *s, int jd, char *text, int size) {
    if (!text || size <= 0) return 0;
    text[0] = 0;
    if (!svc || !s) return 0;
    int n = prereq_count(svc);
    // Answered before the page and day values are looked at, so a service without prerequisites
    // passes even for a person who has neither.
    if (n == 0) return 1;
    const page_rec *pg = prereq_page(s);
    if (!pg || !s->days) return 0;
    int counts[MAX_PREREQS] = {0};
    int last = day_index(jd);
    if (last > DAY_LAST_INDEX + 1) last = DAY_LAST_INDEX + 1;
    // Counts from the page's first day up to the day before jd; jd itself is left out. The clamps
    // keep i within 1 to DAY_LAST_INDEX.
    for (int i = day_index(pg->jd) < 1 ? 1 : day_index(pg->jd); i < last; i++) {
        int v = s->days->v[i];
        for (int k = 0; k < n; k++)
            if (v != 0 && svc->pq[k][0] == v) {
                counts[k]++;
                break;
            }
    }
    int ok = 1, len = 0, complaints = 0, sum = 0, group_start = 0;
    for (int k = 0; k < n; k++) {
        int m = svc->pq[k][1];
        // An entry without a positive minimum only carries its days on to the next entry that has
        // one. With A at -1 and B at 5, 2 days of A and 1 of B give 3, and the complaint asks for
        // 2 days in B or A.
        if (m <= 0) {
            sum += counts[k];
            continue;
        }
        // A service that no longer exists is passed over (the question
        // changes nothing; the box tidies the list).
        const obj_rec *target = find_obj(OBJ_SERVICE, svc->pq[k][0]);
        if (target && sum + counts[k] < m) {
            char piece[NAME_SIZE + 48];
            snprintf(piece, sizeof piece, "%s%d days in %s",
                     complaints++ ? ", " : "Missing prerequite: ", m - sum - counts[k], target->name);
            add_text(text, size, &len, piece);
            for (int j = k - 1; j >= group_start; j--) {
                if (svc->pq[j][1] >= 0) continue; // a 0 adds its days but is not named
                const obj_rec *alt = find_obj(OBJ_SERVICE, svc->pq[j][0]);
                snprintf(piece, sizeof piece, " or %s", alt ? alt->name : "??");
                add_text(text, size, &len, piece);
            }
            ok = 0;
        }
        // Reset whether or not the group passed, so that its days don't count towards the next
        // group.
        sum = 0;
        group_start = k + 1;
    }
    return ok;
}

int any_prerequisites() {
    for (obj_rec *o = service_list; o; o = o->next)
        if (((service_rec *)o)->pq[0][0] != 0) return 1;
    return 0;
}

int set_prereq_days(service_rec *svc, int prq, int days) {
    if (!svc || prq <= 0 || prq == svc->id) return 0;
    int n = prereq_count(svc), k = 0;
    while (k < n && svc->pq[k][0] != prq) k++;
    if (k == n) {
        if (days == 0 || n >= MAX_PREREQS) return 0;
        // The first prerequisite of the schedule shows the marks.
        if (!any_prerequisites()) settings.prereq_check_on = 1;
        // Written only after any_prerequisites was asked, since this entry would itself make the
        // answer 1 and the setting would stay untouched.
        svc->pq[n][0] = (int16_t)prq;
        svc->pq[n][1] = (int16_t)days;
        return 1;
    }
    if (svc->pq[k][1] == days) return 0;
    svc->pq[k][1] = (int16_t)days;
    if (days == 0 && !(k > 0 && svc->pq[k - 1][1] < 0)) remove_prereq_slot(svc->pq, k);
    return 1;
}

int add_prereq_alternative(service_rec *svc, int prev, int prq) {
    if (!svc || prq <= 0 || prq == svc->id) return -1;
    int n = prereq_count(svc), k = 0;
    while (k < n && svc->pq[k][0] != prev) k++;
    if (k == n || n >= MAX_PREREQS) return -1;
    for (int j = 0; j < n; j++)
        if (svc->pq[j][0] == prq) return -1;
    // Copies from the end down so that no entry is overwritten before it has moved.
    for (int j = n; j > k + 1; j--) {
        svc->pq[j][0] = svc->pq[j - 1][0];
        svc->pq[j][1] = svc->pq[j - 1][1];
    }
    svc->pq[k + 1][0] = (int16_t)prq;
    // The minimum must be copied before prev's becomes -1: A at 5 turns into A at -1 followed by
    // prq at 5.
    svc->pq[k + 1][1] = svc->pq[k][1];
    svc->pq[k][1] = -1;
    return k + 1;
}

int remove_prereq_group(service_rec *svc, int slot) {
    if (!svc || slot < 0 || slot >= prereq_count(svc)) return 0;
    int first = slot;
    while (first > 0 && svc->pq[first - 1][1] < 0) first--;
    // Goes downwards so that a removal cannot shift the slots still to be removed.
    for (int k = slot; k >= first; k--) remove_prereq_slot(svc->pq, k);
    return slot - first + 1;
}
