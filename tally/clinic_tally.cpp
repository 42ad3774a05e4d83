// Clinic sessions for the tallies. See clinic_tally.h.
//
// A session's clinic entry is the clinic's id with flag bits above it
// (0x1000 cancelled by hand, 0x2000 kept). A worked session is also
// cancelled by the schedule's clinic preferences: holidays when clinics
// close on them, a special request covering the day (while no cancel
// rule of the Rule Writer decides instead), and a call held the day
// before or on the day for the sessions checked under "Post call" and
// "On call".
#include "tally/clinic_tally.h"

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/requests.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/rule_types.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "tally/block_cells.h"
#include "tally/compute.h"
#include "tally/person_count.h"

uint8_t tally_clinic_map[DAY_ARRAY_LEN];
int tally_clinic_count, tally_clinic_extra, tally_clinic_extra_col;
int clinic_day_counts[3];

enum { ENTRY_ID = 0x0fff, ENTRY_CANCELLED = 0x1000 };

int clinic_sessions_per_day() {
    return sch_hdr.clrz >= 3 ? 3 : 2;
}

static const day_array_rec *session_days(const staff_rec *p, int session) {
    return session == 0 ? p->clinic_am : session == 1 ? p->clinic_pm : p->clinic_eve;
}

// Whether the person holds a call line on a day index (with the option,
// only lines whose count weight is not 0).
static int holds_call(const staff_rec *p, int index) {
    if (index < 1 || index > DAY_LAST_INDEX) return 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        if (!l->days || day_person(l->days->v[index]) != p->id) continue;
        const obj_rec *s = l->parent > 0 ? find_obj(OBJ_SERVICE, l->parent) : nullptr;
        const service_rec *svc = s ? (const service_rec *)s : l;
        if (!is_call_svc(svc) && !is_call_svc(l)) continue;
        if (settings.cancel_tallied_svcs && l->cwt == 0) continue;
        return 1;
    }
    return 0;
}

int clinic_session_code(const staff_rec *p, int index, int session, int *clinic) {
    if (clinic) *clinic = 0;
    if (!p || index < 1 || index > DAY_LAST_INDEX || session < 0 || session > 2) return 0;
    const day_array_rec *a = session_days(p, session);
    int v = a ? a->v[index] : 0;
    int id = v & ENTRY_ID;
    if (!id || !find_obj(OBJ_CLINIC, id)) return 0;
    if (clinic) *clinic = id;
    int code = 1 << session;
    if (v & ENTRY_CANCELLED) code |= CLS_CANCELLED | CLS_ENTRY_FLAG;
    int jd = day_of_index(index);
    if (settings.cancel_on_request && !cancel_clinics_rule() && request_at_day(p, jd)) code |= CLS_CANCELLED;
    if (settings.clinics_closed_holidays && holiday_kind_at(index)) code |= CLS_CANCELLED;
    if ((settings.cancel_post_call[session] && holds_call(p, index - 1)) ||
        (settings.cancel_on_call[session] && holds_call(p, index)))
        code |= CLS_CANCELLED;
    return code;
}

int number_tally_clinics(uint8_t *map) {
    int n = 0;
    if (map)
        for (int i = 0; i < DAY_ARRAY_LEN; i++) map[i] = 0;
    for (obj_rec *o = clinic_list; o; o = o->next) {
        const service_rec *c = (const service_rec *)o;
        if ((int8_t)c->vc.view_flags[2] <= 0 || n >= 255) continue;
        n++;
        if (map && o->id > 0 && o->id < DAY_ARRAY_LEN) map[o->id] = (uint8_t)n;
    }
    return n;
}

// The row filter of the clinic lists: a block schedule's clinic page
// without a staff type lists everybody.
static int passes_filter(obj_rec *o, int *cache) {
    if (!cpg || (acad_sched && !class_view && !cpg->staff_type)) return 1;
    return row_passes_filter(o, cache);
}

int staff_on_clinic_day(const service_rec *clinic, int index, staff_rec **persons, int *codes) {
    int n = 0, per_session[3] = {0, 0, 0};
    int sessions = clinic_sessions_per_day();
    int filter_cache = -1;
    if (clinic)
        for (int s = 0; s < sessions; s++)
            for (obj_rec *o = staff_list; o && n < STAFF_LIST_MAX; o = o->next) {
                staff_rec *p = (staff_rec *)o;
                if (!passes_filter(o, &filter_cache)) continue;
                int id = 0;
                int code = clinic_session_code(p, index, s, &id);
                if (!code || id != clinic->id) continue;
                if ((code & CLS_CANCELLED) && !settings.track_cancelled_clinics) continue;
                if (persons) persons[n] = p;
                if (codes) codes[n] = code;
                per_session[s]++;
                n++;
            }
    if (persons) persons[n] = nullptr;
    if (codes) codes[n] = 0;
    for (int s = 0; s < 3; s++) clinic_day_counts[s] = per_session[s];
    return n;
}

// The column of a clinic without a number: 385 for the first of them in
// list order, 384 for the next, ...
static int extra_slot(int id) {
    int k = 0;
    for (obj_rec *o = clinic_list; o; o = o->next) {
        if (o->id > 0 && o->id < DAY_ARRAY_LEN && tally_clinic_map[o->id]) continue;
        if (o->id == id) return TALLY_COLS - k;
        k++;
    }
    return 0;
}

void count_clinic_sessions(staff_rec *p, int first, int last, int32_t *counts, int by_service) {
    if (!p || !counts) return;
    const page_rec *tp = tally_page ? tally_page : cpg;
    // A clinic page may tally its morning or its afternoon sessions only.
    int only = tp && tp->kind_field == PAGE_CLINIC ? tp->tallies_hours : 0;
    int sessions = clinic_sessions_per_day();
    if (first < 1) first = 1;
    for (int i = first; i <= last && i <= DAY_LAST_INDEX; i++) {
        if (!tally_day_included(i, holiday_kind_at(i) != 0)) continue;
        for (int s = 0; s < sessions; s++) {
            if (only && s != only - 1) continue;
            int id = 0;
            int code = clinic_session_code(p, i, s, &id);
            if (!code) continue;
            if (code & CLS_CANCELLED) {
                if (settings.track_cancelled_clinics) counts[0]++;
                continue;
            }
            if (!by_service) {
                counts[i]++;
                continue;
            }
            int col = id < DAY_ARRAY_LEN ? tally_clinic_map[id] : 0;
            if (!col) col = extra_slot(id);
            if (col > 0 && col <= TALLY_COLS) counts[col]++;
        }
    }
}
