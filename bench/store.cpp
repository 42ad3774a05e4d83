// Record lookup by kind and id, and by unique id, in a store of 2,000
// persons: every cell a view paints and every rule condition resolves an id
// this way.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "bench/support/year_staff.h"

namespace {

const int PERSONS = 2000;

void build_store() {
    start_calendar_year(2025);
    add_numbered_staff(PERSONS, 0, false);
}

// Ids spread over the whole list, so that the average walk is half of it.
void BM_find_obj_staff(benchmark::State &state) {
    build_store();
    int id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(find_obj(OBJ_STAFF, id));
        id = id % PERSONS + 7;
    }
    state.SetItemsProcessed(state.iterations());
    clear_schedule();
}
BENCHMARK(BM_find_obj_staff);

void BM_find_obj_last(benchmark::State &state) {
    build_store();
    for (auto _ : state) benchmark::DoNotOptimize(find_obj(OBJ_STAFF, PERSONS));
    state.SetItemsProcessed(state.iterations());
    clear_schedule();
}
BENCHMARK(BM_find_obj_last);

void BM_find_obj_uid(benchmark::State &state) {
    build_store();
    int32_t uid = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(find_obj_uid(OBJ_STAFF, uid));
        uid = uid % PERSONS + 7;
    }
    state.SetItemsProcessed(state.iterations());
    clear_schedule();
}
BENCHMARK(BM_find_obj_uid);

void BM_find_obj_by_text(benchmark::State &state) {
    build_store();
    for (auto _ : state) benchmark::DoNotOptimize(find_obj_by_text(OBJ_STAFF, "person 1999"));
    state.SetItemsProcessed(state.iterations());
    clear_schedule();
}
BENCHMARK(BM_find_obj_by_text);

} // namespace
