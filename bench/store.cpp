// Record lookup by kind and id, and by unique id, in a store of 2,000
// persons: every cell a view paints and every rule condition resolves an id
// this way.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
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

// The same lookups with plain C++: records of the same size held in a
// vector, found by id and by unique id in hash maps, and by name through a
// map of lowered names.
struct bare_store {
    std::vector<staff_rec *> records;
    std::unordered_map<int, staff_rec *> by_id, by_unid;
    std::unordered_map<std::string, staff_rec *> by_name;
};

bare_store &bare() {
    static bare_store b;
    if (b.records.empty()) {
        for (int i = 1; i <= PERSONS; i++) {
            staff_rec *s = (staff_rec *)calloc(1, sizeof(staff_rec));
            s->id = i;
            s->unid = 1000 + i;
            snprintf(s->name, sizeof s->name, "Person %d", i);
            b.records.push_back(s);
            b.by_id[s->id] = s;
            b.by_unid[s->unid] = s;
            std::string lowered = s->name;
            for (char &c : lowered) c = (char)tolower((unsigned char)c);
            b.by_name[lowered] = s;
        }
    }
    return b;
}

void BM_bare_find_by_id(benchmark::State &state) {
    bare_store &b = bare();
    int id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.by_id.find(id)->second);
        id = id % PERSONS + 7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_bare_find_by_id);

void BM_bare_find_by_unid(benchmark::State &state) {
    bare_store &b = bare();
    int32_t uid = 1;
    for (auto _ : state) {
        auto it = b.by_unid.find(1000 + uid);
        benchmark::DoNotOptimize(it);
        uid = uid % PERSONS + 7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_bare_find_by_unid);

void BM_bare_find_by_name(benchmark::State &state) {
    bare_store &b = bare();
    for (auto _ : state) {
        std::string lowered = "person 1999";
        benchmark::DoNotOptimize(b.by_name.find(lowered));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_bare_find_by_name);

} // namespace
