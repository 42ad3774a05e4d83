// A person's clinic half-days for 600 persons over a year of a block
// schedule, beside a bare read of their three clinic arrays; and the list
// of pending away requests built over 600 persons of a call schedule.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/view_flags.h"
#include "panels/clinic_slots.h"
#include "panels/pending_requests.h"
#include "rules/avail.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "bench/support/year_staff.h"

namespace {

const int PERSONS = 600;
const int DAYS = 365;

int first_index;

// Two staff types with a block page each, eight rotations taken in turn,
// a night call line, and every person's AM, PM and evening clinics on
// most weekdays.
void build_block() {
    clear_schedule();
    acad_sched = 1;
    acad_start_month = 7;
    year_setup(2025);
    sch_hdr.clrz = 3;
    memset(settings.cancel_post_call, 0, sizeof settings.cancel_post_call);
    memset(settings.cancel_on_call, 0, sizeof settings.cancel_on_call);
    settings.clinics_closed_holidays = settings.cancel_on_request = settings.cancel_tallied_svcs =
        sch_hdr.clsh = 0;
    sch_hdr.tcc[0] = 0;
    int types[2];
    for (int t = 0; t < 2; t++) {
        new_obj(OBJ_SKILL, t ? "PGY2" : "PGY1");
        types[t] = found_obj->id;
        page_rec *p = new_page(PAGE_BLOCK, 0, 0);
        p->staff_type = types[t];
        p->jd = sched_first_jd;
        p->ndays = DAYS;
        cpg = p;
    }
    page_rec *clinic_page_rec = new_page(PAGE_CLINIC, 0, 0);
    clinic_page_rec->jd = sched_first_jd;
    int rotations[8];
    char name[32];
    for (int r = 0; r < 8; r++) {
        snprintf(name, sizeof name, "Rotation %d", r);
        new_obj(OBJ_SERVICE, name);
        rotations[r] = found_obj->id;
    }
    new_obj(OBJ_SERVICE, "Night call");
    service_rec *night = (service_rec *)found_obj;
    night->call_type = 1;
    night->base_days = night->days = new_day_array(night->id);
    new_obj(OBJ_CLINIC, "Derm");
    int derm = found_obj->id;
    first_index = day_index(sched_first_jd);
    for (int i = 1; i <= PERSONS; i++) {
        snprintf(name, sizeof name, "Person %d", i);
        new_obj(OBJ_STAFF, name);
        staff_rec *s = (staff_rec *)found_obj;
        s->kind_field = types[i % 2];
        s->base_days = s->days = new_day_array(s->id);
        ensure_clinic_day_arrays(s);
        s->clinic_eve = new_day_array(s->id);
        for (int d = first_index; d < first_index + DAYS && d <= DAY_LAST_INDEX; d++) {
            s->days->v[d] = (int16_t)rotations[(i + d / 28) % 8];
            if (d % 7 < 5) {
                s->clinic_am->v[d] = (int16_t)derm;
                s->clinic_pm->v[d] = (int16_t)(d % 3 ? derm : 0);
                s->clinic_eve->v[d] = (int16_t)(d % 5 ? 0 : derm);
            }
            if ((d + i) % 40 == 0) night->days->v[d] = (int16_t)s->id;
        }
    }
}

// Every view and tally asks with the rotation's permission, so the bench
// does too: each clinic day looks its rotation up and runs the later steps.
void BM_clinic_slots_year(benchmark::State &state) {
    build_block();
    for (auto _ : state) {
        long sum = 0;
        for (obj_rec *o = staff_list; o; o = o->next)
            for (int d = first_index; d < first_index + DAYS; d++)
                sum += clinic_slots_mask((staff_rec *)o, day_of_index(d), CSM_MODE_ROTATION, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * PERSONS * DAYS);
    clear_schedule();
}
BENCHMARK(BM_clinic_slots_year)->Unit(benchmark::kMillisecond);

// The baseline: the three clinic arrays read bare, day by day.
void BM_clinic_arrays_bare(benchmark::State &state) {
    build_block();
    for (auto _ : state) {
        long sum = 0;
        for (obj_rec *o = staff_list; o; o = o->next) {
            const staff_rec *s = (const staff_rec *)o;
            for (int d = first_index; d < first_index + DAYS; d++)
                sum += (s->clinic_am->v[d] != 0) | (s->clinic_pm->v[d] != 0) << 1 |
                       (s->clinic_eve->v[d] != 0) << 2;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * PERSONS * DAYS);
    clear_schedule();
}
BENCHMARK(BM_clinic_arrays_bare)->Unit(benchmark::kMillisecond);

// A call schedule whose 600 persons each ask for a week on Vac or PTO
// after today, every third of them denied.
void requests_schedule() {
    start_calendar_year(2025);
    new_obj(OBJ_SKILL, "Attending");
    int att = found_obj->id;
    page_rec *p = new_page(PAGE_CALL, 0, 0);
    p->jd = sched_first_jd;
    cpg = p;
    int away[2];
    for (int k = 0; k < 2; k++) {
        new_obj(OBJ_SERVICE, k ? "PTO" : "Vac");
        service_rec *s = (service_rec *)found_obj;
        s->nlines = -1; // off-schedule
        away[k] = s->id;
    }
    int today = day_index(today_day_number());
    char name[32];
    for (int i = 1; i <= PERSONS; i++) {
        snprintf(name, sizeof name, "Person %d", i);
        new_obj(OBJ_STAFF, name);
        staff_rec *s = (staff_rec *)found_obj;
        s->kind_field = att;
        s->base_days = s->days = new_day_array(s->id);
        int from = (today > 0 ? today : 1) + 10 + i % 200;
        int code = i % 3 ? DC_AWAY_REQ : DC_AWAY_DENIED;
        for (int d = from; d < from + 5 && d <= DAY_LAST_INDEX; d++)
            s->days->v[d] = (int16_t)(away[i % 2] * 16 + code);
    }
}

void BM_pending_requests_build(benchmark::State &state) {
    requests_schedule();
    for (auto _ : state) benchmark::DoNotOptimize(rql_build());
    state.SetItemsProcessed(state.iterations() * PERSONS);
    rql_reset();
    clear_schedule();
}
BENCHMARK(BM_pending_requests_build)->Unit(benchmark::kMillisecond);

// The same requests gathered with plain C++: every person's days from today
// walked, each run of a request code kept as person, first day and length.
void BM_bare_requests_scan(benchmark::State &state) {
    requests_schedule();
    int today = day_index(today_day_number());
    struct request {
        int person, first, days;
    };
    for (auto _ : state) {
        std::vector<request> found;
        for (obj_rec *o = staff_list; o; o = o->next) {
            const int16_t *v = o->days ? o->days->v : nullptr;
            if (!v) continue;
            for (int d = today > 0 ? today : 1; d <= DAY_LAST_INDEX; d++) {
                int code = v[d] & 15;
                if (code != DC_AWAY_REQ && code != DC_AWAY_DENIED) continue;
                int first = d;
                while (d + 1 <= DAY_LAST_INDEX && v[d + 1] == v[first]) d++;
                found.push_back({o->id, first, d - first + 1});
            }
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(state.iterations() * PERSONS);
    clear_schedule();
}
BENCHMARK(BM_bare_requests_scan)->Unit(benchmark::kMillisecond);

} // namespace
