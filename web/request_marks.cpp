// The request shadow. See request_marks.h.
//
// The shadows are kept beside the people, by record: a person freed or a
// document cleared drops its shadow (forget_request_shadows).
#include "web/request_marks.h"

#include <memory>
#include <unordered_map>

#include "model/records.h"
#include "rules/avail.h"
#include "schedfile/reader.h"

enum { SHADOW_FIRST = 1, SHADOW_LAST = 1164, SHADOW_RUN = 32 };

struct shadow_rec {
    int16_t v[SHADOW_LAST + 1];
    // The days hold what a finished merge changed; until then (a merge
    // under way, request rows read outside a merge) they hold the values
    // kept before the change, which tell nothing to show.
    uint8_t merged;
};
static std::unordered_map<const staff_rec *, std::unique_ptr<shadow_rec>> shadows;

static shadow_rec *shadow_of(const staff_rec *s) {
    auto it = shadows.find(s);
    return it == shadows.end() ? nullptr : it->second.get();
}

int mark_request_changes(staff_rec *s) {
    if (!s || s->mark) return 0;
    shadow_rec *sh = shadow_of(s);
    if (!sh) {
        auto made = std::make_unique<shadow_rec>();
        *made = shadow_rec{};
        sh = made.get();
        shadows[s] = std::move(made);
    }
    sh->merged = 0;
    if (s->days)
        for (int d = SHADOW_FIRST; d <= SHADOW_LAST; d++) {
            int now = (uint16_t)s->days->v[d], old = (uint16_t)sh->v[d];
            sh->v[d] = (int16_t)(now | (old & 0xFF) << 8);
        }
    // The mark byte counts the people a merge changed; outside a merge (a
    // request typed on a cell) it is left for the marks of other work.
    if (load_mode == 'o') s->mark = 1;
    return 1;
}

void finish_request_changes(staff_rec *s) {
    shadow_rec *sh = shadow_of(s);
    if (!s || !sh || !s->days) return;
    const int16_t *days = s->days->v;
    for (int d = SHADOW_FIRST; d <= SHADOW_LAST; d++) {
        // Most days of a merge keep their value: a run of such days is
        // shifted at once, and only a run holding a change is looked at
        // day by day.
        if (d % SHADOW_RUN == 1 && d + SHADOW_RUN - 1 <= SHADOW_LAST) {
            int differ = 0;
            for (int k = d; k < d + SHADOW_RUN; k++) differ |= (sh->v[k] & 0xFF) ^ (uint16_t)days[k];
            if (!differ) {
                for (int k = d; k < d + SHADOW_RUN; k++) sh->v[k] = (int16_t)(sh->v[k] >> 8);
                d += SHADOW_RUN - 1;
                continue;
            }
        }
        int shadow = sh->v[d];
        int lo = shadow & 0xFF, hi = shadow >> 8;
        int now = (uint16_t)s->days->v[d];
        if (lo != now) {
            int16_t keep = s->days->v[d];
            s->days->v[d] = (int16_t)lo;
            int before = staff_avail(s, d, nullptr);
            s->days->v[d] = keep;
            if (before != staff_avail(s, d, nullptr)) hi |= 1;
        }
        sh->v[d] = (int16_t)hi;
    }
    sh->merged = 1;
}

int request_day_changed(const staff_rec *s, int index) {
    shadow_rec *sh = shadow_of(s);
    if (!sh || !sh->merged || !s->days || index < SHADOW_FIRST || index > SHADOW_LAST) return 0;
    return sh->v[index] & 1;
}

int has_request_shadow(const staff_rec *s) {
    return shadow_of(s) != nullptr;
}

void forget_request_shadows(const staff_rec *s) {
    if (s)
        shadows.erase(s);
    else
        shadows.clear();
}
