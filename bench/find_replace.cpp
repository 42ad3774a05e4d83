// Replace all of a rotation and the search for unused rotations on a block
// schedule of 600 residents over its three years of day indexes (1-1164),
// each resident's day array filled with one of 20 rotations a week and 20
// more rotations nobody works; beside each, in the same run, a bare loop
// over the same day arrays doing the least that work must do (replacing a
// value; looking for each unused rotation in every array).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "../tests/fixture.h"
#include "model/day_array.h"
#include "panels/find_ops.h"
#include "tally/compute.h"

enum { PEOPLE = 600, USED = 20, UNUSED = 20 };

static staff_rec *people[PEOPLE];
static service_rec *rotations[USED + UNUSED];

static void ensure_schedule() {
    static int done = 0;
    if (done) return;
    done = 1;
    fx::block_schedule(2025);
    skill_rec *pgy = fx::skill("PGY1");
    page_rec *pg = fx::page(PAGE_BLOCK, "PGY1", pgy->id);
    fx::show(pg);
    for (int s = 0; s < USED + UNUSED; s++) {
        char n[24];
        snprintf(n, sizeof n, "Rotation %02d", s);
        rotations[s] = fx::service(n);
    }
    for (int p = 0; p < PEOPLE; p++) {
        char n[24];
        snprintf(n, sizeof n, "Resident %03d", p);
        people[p] = fx::person(n, pgy->id);
        people[p]->base_days = people[p]->days = new_day_array(people[p]->id);
        people[p]->xc_days = new_day_array(people[p]->id);
        for (int i = 1; i <= DAY_LAST_INDEX; i++)
            people[p]->days->v[i] = (int16_t)rotations[(p + i / 7) % USED]->id;
    }
}

// Replace all: rotation 0 by rotation 1 and back, on the page's staff.
static void BM_replace_all_rotation(benchmark::State &state) {
    ensure_schedule();
    int a = rotations[0]->id, b = rotations[1]->id;
    for (auto _ : state) {
        replace_in_staff(a, b);
        std::swap(a, b);
    }
}
BENCHMARK(BM_replace_all_rotation)->Unit(benchmark::kMillisecond);

static void BM_bare_replace_loop(benchmark::State &state) {
    ensure_schedule();
    int16_t a = (int16_t)rotations[0]->id, b = (int16_t)rotations[1]->id;
    for (auto _ : state) {
        int changed = 0;
        for (staff_rec *p : people)
            for (int i = 1; i <= DAY_LAST_INDEX; i++)
                if (p->days->v[i] == a) p->days->v[i] = b, changed = 1;
        benchmark::DoNotOptimize(changed);
        std::swap(a, b);
    }
}
BENCHMARK(BM_bare_replace_loop)->Unit(benchmark::kMillisecond);

// The unused rotations, counted only.
static void BM_collect_unused_items(benchmark::State &state) {
    ensure_schedule();
    for (auto _ : state) benchmark::DoNotOptimize(collect_unused_items(OBJ_SERVICE, 1));
}
BENCHMARK(BM_collect_unused_items)->Unit(benchmark::kMillisecond);

static void BM_bare_unused_loop(benchmark::State &state) {
    ensure_schedule();
    for (auto _ : state) {
        int unused = 0;
        for (service_rec *s : rotations) {
            int used = 0;
            for (int k = 0; k < PEOPLE && !used; k++)
                for (int i = 1; i <= DAY_LAST_INDEX && !used; i++)
                    used = people[k]->days->v[i] == s->id || people[k]->xc_days->v[i] == s->id;
            unused += !used;
        }
        benchmark::DoNotOptimize(unused);
    }
}
BENCHMARK(BM_bare_unused_loop)->Unit(benchmark::kMillisecond);
