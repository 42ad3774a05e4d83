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
    // The last day is inclusive: 1163 days after the first makes 1164 days, exactly the size of
    // the static tables that the two day-number benchmarks index by jd - first.
    last = sched_first_jd + 1163;
}

static void BM_day_to_date(benchmark::State &state) {
    int first, last;
    day_range(first, last);
    for (auto _ : state) {
        int sum = 0;
        for (int jd = first; jd <= last; jd++) {
            date_rec d;
            // Adding the result and the month into a sum that is handed to DoNotOptimize keeps the
            // conversions from being dropped as unused work.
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
    // The dates are worked out before the timed loop, so only day_number is measured.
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

// The same conversions with plain C++: the civil-from-days arithmetic of a
// proleptic Gregorian calendar, over the same day range.
static void civil_from_days(long z, int &y, int &m, int &d) {
    // Moves day 0 from 1 January 1970 to 1 March of year 0, so a leap day falls at the end of a
    // counted year. Traced for z = 0: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives 1
    // January 1970.
    z += 719468;
    // Division truncates toward zero, so a negative z is lowered first to round down: -1 gives era
    // -1, not 0.
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on the era's
    // final day: doe 146096 gives 399 where it would otherwise give 400.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    d = (int)(doy - (153 * mp + 2) / 5 + 1);
    m = (int)(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year counted from March, so they belong to the next calendar
    // year.
    y = (int)(yoe + era * 400 + (m <= 2));
}

static long days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    // Months count from March as 0, and 153 days span five of them: 1 January gives (153 * 10 + 2)
    // / 5 = 306.
    long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

static void BM_bare_day_to_date(benchmark::State &state) {
    int first, last;
    day_range(first, last);
    for (auto _ : state) {
        int sum = 0;
        for (int jd = first; jd <= last; jd++) {
            int y, m, d;
            civil_from_days(jd, y, m, d);
            sum += d + m;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}
BENCHMARK(BM_bare_day_to_date);

static void BM_bare_day_number(benchmark::State &state) {
    int first, last;
    day_range(first, last);
    static int ys[1164], ms[1164], ds[1164];
    // Filled untimed by the inverse function, so the loop below times days_from_civil alone.
    for (int jd = first; jd <= last; jd++)
        civil_from_days(jd, ys[jd - first], ms[jd - first], ds[jd - first]);
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i <= last - first; i++) sum += days_from_civil(ys[i], ms[i], ds[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (last - first + 1));
}
BENCHMARK(BM_bare_day_number);
