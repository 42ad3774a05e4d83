// One rule evaluated for 600 persons over a year of a call schedule, as the
// painters, the tallies and the autoscheduler ask it: cold (every answer
// computed) and cached (the answers of the visible 99 days kept).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "bench/support/year_staff.h"
#include "model/calendar.h"
#include "model/cond_node.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/rule_engine.h"
#include "model/view_flags.h"

namespace {

const int PERSONS = 600;
const int LINES = 20;
const int DAYS = 365;

rule_rec *rule;
page_rec *page;

cond_node *add(int kind, std::initializer_list<int> ids, int listed = 1, int offset = 0) {
    int32_t hdr[COND_HEADER_INTS] = {kind, kind, listed, 0, (int32_t)ids.size(), 0, 0, offset};
    cond_node *n = add_cond(rule, hdr, 0);
    int i = 0;
    for (int id : ids) n->ids[i++] = (int16_t)id;
    return n;
}

// Two staff types, 20 lines filled in turn, and a rule of the usual shape:
// the people of a type who worked a night line the day before, or anybody
// on a weekday, less two people.
void build() {
    start_calendar_year(2025);
    new_obj(OBJ_SKILL, "Attending");
    new_obj(OBJ_SKILL, "Fellow");
    page = new_page(PAGE_CALL, 0, 0);
    page->jd = sched_first_jd;
    cpg = page;
    char name[32];
    for (int i = 1; i <= PERSONS; i++) {
        snprintf(name, sizeof name, "Person %d", i);
        new_obj(OBJ_STAFF, name);
        found_obj->kind_field = 1 + i % 2;
    }
    new_obj(OBJ_SERVICE, "Medicine");
    for (int l = 1; l <= LINES; l++) {
        snprintf(name, sizeof name, "Line %d", l);
        new_obj(OBJ_LINE, name);
        obj_rec *line = found_obj;
        line->base_days = line->days = new_day_array(line->id);
        for (int d = 1; d <= DAY_LAST_INDEX; d++)
            line->days->v[d] = (int16_t)(1 + (d * LINES + l * 7) % PERSONS);
    }
    new_obj(OBJ_RULE, "Post-call or weekday");
    rule = (rule_rec *)found_obj;
    add(CK_SKILL, {1});
    add(CK_CALL, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 1, -1);
    add(OP_OR, {});
    add(CK_WEEKDAY, {2, 3, 4, 5, 6});
    add(OP_MINUS, {});
    add(CK_STAFF, {5, 6});
}

// Evaluates every person on every day of the window [first, first + days).
long eval_window(int first, int days) {
    long hits = 0;
    for (int d = first; d < first + days; d++)
        for (obj_rec *s = staff_list; s; s = s->next) hits += eval_rule(d, rule->id, (staff_rec *)s);
    return hits;
}

void BM_rule_year_cold(benchmark::State &state) {
    build();
    int first = sched_first_jd + 32; // 1 January
    for (auto _ : state) {
        assign_change_count++; // nothing kept from the last round
        benchmark::DoNotOptimize(eval_window(first, DAYS));
    }
    state.SetItemsProcessed(state.iterations() * PERSONS * DAYS);
    clear_schedule();
}
BENCHMARK(BM_rule_year_cold)->Unit(benchmark::kMillisecond);

// The year in views of 99 days: each view's answers are filled first (not
// timed), then read back from the caches, as repaints of the view read them.
void BM_rule_year_cached(benchmark::State &state) {
    build();
    int first = sched_first_jd + 32;
    const int window = RULE_CACHE_SLOTS - 1;
    for (auto _ : state) {
        long hits = 0;
        for (int w = 0; w < DAYS; w += window) {
            int days = w + window > DAYS ? DAYS - w : window;
            state.PauseTiming();
            page->scrlx = 32 + w; // moving the view empties the caches
            eval_window(first + w, days);
            state.ResumeTiming();
            hits += eval_window(first + w, days);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * PERSONS * DAYS);
    clear_schedule();
}
BENCHMARK(BM_rule_year_cached)->Unit(benchmark::kMillisecond);

// One view's 99 days read again and again from the filled caches.
void BM_rule_view_cached(benchmark::State &state) {
    build();
    int first = sched_first_jd;
    const int window = RULE_CACHE_SLOTS - 1;
    eval_window(first, window);
    for (auto _ : state) benchmark::DoNotOptimize(eval_window(first, window));
    state.SetItemsProcessed(state.iterations() * PERSONS * window);
    clear_schedule();
}
BENCHMARK(BM_rule_view_cached)->Unit(benchmark::kMillisecond);

// The same rule with plain C++ over the same days and persons: a person of
// the first type on a night line (11 to 20) the day before, or anybody on a
// weekday, less persons 5 and 6; range(0) days from 1 January.
void BM_bare_rule_days(benchmark::State &state) {
    build();
    std::vector<const int16_t *> nights;
    for (obj_rec *l = line_list; l; l = l->next)
        if (l->id >= 11 && l->id <= 20) nights.push_back(l->days->v);
    std::vector<std::pair<int, int>> people; // id, staff type
    for (obj_rec *s = staff_list; s; s = s->next) people.push_back({s->id, s->kind_field});
    int first = sched_first_jd + 32, days = (int)state.range(0);
    for (auto _ : state) {
        long hits = 0;
        for (int d = first; d < first + days; d++) {
            int before = day_index(d) - 1, wd = weekday(d);
            bool workday = wd >= 1 && wd <= 5;
            for (const auto &p : people) {
                bool night = false;
                if (p.second == 1 && before >= 1)
                    for (const int16_t *v : nights) night |= v[before] == p.first;
                hits += (night || workday) && p.first != 5 && p.first != 6;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * PERSONS * days);
    clear_schedule();
}
BENCHMARK(BM_bare_rule_days)->Arg(DAYS)->Arg(RULE_CACHE_SLOTS - 1)->Unit(benchmark::kMillisecond);

} // namespace
