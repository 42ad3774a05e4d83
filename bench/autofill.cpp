// The autoscheduler filling a year of 30 call lines for 120 persons with
// requests and a day-after rule, beside a bare greedy pass over plain
// arrays in the same run: for every slot, in date order, the eligible
// person (not off, on no other line that day, not on the day-after line
// the day before) with the fewest calls so far.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/support/fill_year.h"

namespace {

const int PERSONS = 120;
const int LINES = 30;
const int DAYS = 365;

void BM_AutofillYear(benchmark::State &state) {
    fill_year::sched s;
    int filled = 0;
    for (auto _ : state) {
        // A fill leaves more than the lines' days behind (the persons' days,
        // the tallies): every run starts from the schedule afresh.
        state.PauseTiming();
        s = fill_year::build(PERSONS, LINES, DAYS);
        state.ResumeTiming();
        filled = fill_year::fill_all(s);
    }
    state.counters["cells"] = filled;
    // The low half of the cells' digest: the same before and after a speed-up.
    state.counters["digest"] = (double)(fill_year::cells_digest(s) & 0xffffffffu);
    clear_schedule();
}
BENCHMARK(BM_AutofillYear)->Unit(benchmark::kMillisecond);

// The schedule as plain arrays: who is off which day, and which line's
// person may not take which line the next day.
struct plain_rec {
    std::vector<uint8_t> off;    // [day * persons + person]
    std::vector<int> after_of;   // [line]: the line barred the day after, -1 none
    std::vector<int16_t> cells;  // [line * days + day]: person + 1, 0 empty
    std::vector<int> calls;      // per person
    std::vector<uint8_t> busy;   // [day * persons + person]: on a line that day
    std::vector<int16_t> barred; // [day * persons + person]: line + 1 barred that day, 0 none
};

plain_rec plain_of(const fill_year::sched &s) {
    plain_rec p;
    p.off.assign((size_t)DAYS * PERSONS, 0);
    int k = 0;
    for (obj_rec *o = staff_list; o && k < PERSONS; o = o->next, k++)
        for (int d = 0; d < DAYS; d++)
            p.off[(size_t)d * PERSONS + k] = (o->days->v[s.first_index + d] & 0x0f) != 0;
    p.after_of.assign(LINES, -1);
    for (int l = 0; l + 1 < LINES; l += 2) p.after_of[l] = l + 1;
    return p;
}

void bare_greedy(plain_rec &p) {
    p.cells.assign((size_t)LINES * DAYS, 0);
    p.calls.assign(PERSONS, 0);
    p.busy.assign(p.off.begin(), p.off.end()); // off or on a line that day
    p.barred.assign((size_t)(DAYS + 1) * PERSONS, 0);
    for (int d = 0; d < DAYS; d++) {
        uint8_t *busy = &p.busy[(size_t)d * PERSONS];
        const int16_t *barred = &p.barred[(size_t)d * PERSONS];
        for (int l = 0; l < LINES; l++) {
            int best = -1, fewest = 1 << 30;
            for (int k = 0; k < PERSONS; k++) {
                int ok = !busy[k] & (barred[k] != l + 1) & (p.calls[k] < fewest);
                best = ok ? k : best;
                fewest = ok ? p.calls[k] : fewest;
            }
            if (best < 0) continue;
            p.cells[(size_t)l * DAYS + d] = (int16_t)(best + 1);
            p.calls[best]++;
            busy[best] = 1;
            if (p.after_of[l] >= 0) p.barred[(size_t)(d + 1) * PERSONS + best] = (int16_t)(p.after_of[l] + 1);
        }
    }
}

void BM_BareGreedyYear(benchmark::State &state) {
    fill_year::sched s = fill_year::build(PERSONS, LINES, DAYS);
    plain_rec p = plain_of(s);
    clear_schedule();
    int filled = 0;
    for (auto _ : state) {
        bare_greedy(p);
        benchmark::DoNotOptimize(p.cells.data());
        filled = 0;
        for (int16_t c : p.cells) filled += c != 0;
    }
    state.counters["cells"] = filled;
}
BENCHMARK(BM_BareGreedyYear)->Unit(benchmark::kMillisecond);

} // namespace
