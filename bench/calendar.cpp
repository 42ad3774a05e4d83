// Day numbers to dates and back over every day of a schedule's range, as a
// page painter or a file writer walks them.
#include <benchmark/benchmark.h>

#include "model/calendar.h"

// The day range of a call schedule of 2025: day indexes 1 to 1164.
static void day_range(int &first, int &last) {
    acad_sched = 0;
    last_year = 0;
    year_setup(2025);
    first = sched_first_jd;
    last = sched_first_jd + 1163;
}

static void BM_day_to_date(benchmark::State &state) {
    int first, last;
    day_range(first, last);
    for (auto _ : state) {
        int sum = 0;
        for (int jd = first; jd <= last; jd++) {
            date_rec d;
            sum += day_to_date(jd, &d) + d.month;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}
BENCHMARK(BM_day_to_date);

static void BM_day_number(benchmark::State &state) {
    int first, last;
    day_range(first, last);
    static date_rec dates[1164];
    for (int jd = first; jd <= last; jd++) day_to_date(jd, &dates[jd - first]);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i <= last - first; i++)
            sum += day_number(dates[i].day, dates[i].month, dates[i].year);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}
BENCHMARK(BM_day_number);

// Walking the days backwards leaves the year cache behind each day.
static void BM_day_to_date_backwards(benchmark::State &state) {
    int first, last;
    day_range(first, last);
    for (auto _ : state) {
        int sum = 0;
        for (int jd = last; jd >= first; jd--) {
            date_rec d;
            sum += day_to_date(jd, &d);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}
BENCHMARK(BM_day_to_date_backwards);
