// The request shadow. See request_marks.h.
#include "web/request_marks.h"

#include "model/day_array.h"
#include "model/records.h"
#include "rules/avail.h"
#include "schedfile/reader.h"

enum { SHADOW_FIRST = 1, SHADOW_LAST = 1164 };

int mark_request_changes(staff_rec *s) {
    if (!s || s->mark) return 0;
    if (!s->req_shadow) s->req_shadow = new_day_array(s->id);
    if (s->req_shadow && s->days)
        for (int d = SHADOW_FIRST; d <= SHADOW_LAST; d++) {
            int now = (uint16_t)s->days->v[d], old = (uint16_t)s->req_shadow->v[d];
            s->req_shadow->v[d] = (int16_t)(now | (old & 0xFF) << 8);
        }
    // The mark byte counts the people a merge changed; outside a merge (a
    // request typed on a cell) it is left for the marks of other work.
    if (load_mode == 'o') s->mark = 1;
    return 1;
}

void finish_request_changes(staff_rec *s) {
    if (!s || !s->req_shadow || !s->days) return;
    for (int d = SHADOW_FIRST; d <= SHADOW_LAST; d++) {
        int shadow = s->req_shadow->v[d];
        int lo = shadow & 0xFF, hi = shadow >> 8;
        int now = (uint16_t)s->days->v[d];
        if (lo != now) {
            int16_t keep = s->days->v[d];
            s->days->v[d] = (int16_t)lo;
            int before = staff_avail(s, d, nullptr);
            s->days->v[d] = keep;
            if (before != staff_avail(s, d, nullptr)) hi |= 1;
        }
        s->req_shadow->v[d] = (int16_t)hi;
    }
}

int request_day_changed(const staff_rec *s, int index) {
    if (!s || !s->req_shadow || !s->days || index < SHADOW_FIRST || index > SHADOW_LAST) return 0;
    return s->req_shadow->v[index] & 1;
}
