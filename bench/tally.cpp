// The tallies of 300 persons over 30 lines and a year of a call schedule,
// counted by the all-staff view after every change, beside a bare loop
// that counts the same persons' days in the same day arrays by weekday.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/support/year_staff.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "tally/compute.h"

namespace {

const int PERSONS = 300;
const int LINES = 30;

page_rec *calls, *all;
int first_index, last_index;

// A call schedule of 2025: one staff type, 300 persons, three services of
// ten lines each filled in turn over the whole schedule, a call page
// showing the year and the all-staff view of a block page.
void build() {
    start_calendar_year(2025);
    new_obj(OBJ_SKILL, "Attending");
    add_numbered_staff(PERSONS, 1, false);
    char name[32];
    service_rec *svc = nullptr;
    for (int l = 0; l < LINES; l++) {
        if (l % 10 == 0) {
            snprintf(name, sizeof name, "Service %d", l / 10 + 1);
            new_obj(OBJ_SERVICE, name);
            svc = (service_rec *)found_obj;
            svc->call_type = 1;
        }
        snprintf(name, sizeof name, "Line %d", l + 1);
        new_obj(OBJ_LINE, name);
        service_rec *line = (service_rec *)found_obj;
        add_member_line(svc, line);
        line->shift_start = 28;
        line->shift_end = 68;
        line->shift_len = 40;
        line->base_days = line->days = new_day_array(line->id);
        for (int d = 1; d <= DAY_LAST_INDEX; d++)
            line->days->v[d] = (int16_t)(1 + (d * LINES + l * 7) % PERSONS);
    }
    calls = new_page(PAGE_CALL, 0, 0);
    calls->jd = day_number(1, 1, 2025);
    calls->ndays = 365;
    all = new_page(PAGE_BLOCK, 0, 0);
    all->view_mode = VIEW_ALL_STAFF;
    all->jd = calls->jd;
    all->ndays = 365;
    last_call_page_type = PAGE_CALL;
    set_cur_page_units(all, 1);
    first_index = day_index(calls->jd);
    last_index = first_index + 364;
}

void BM_ComputeTallies(benchmark::State &state) {
    build();
    for (auto _ : state) {
        compute_tallies(cpg->col_unit);
        benchmark::DoNotOptimize(((staff_rec *)staff_list)->tally.cols[8]);
    }
    state.SetItemsProcessed(state.iterations() * PERSONS);
}
BENCHMARK(BM_ComputeTallies)->Unit(benchmark::kMillisecond);

// The least any count must do: for every person, every line's day over the
// year, counted into the person's weekday slot.
void BM_BareWeekdayCount(benchmark::State &state) {
    build();
    int weekday_of[DAY_ARRAY_LEN];
    for (int i = first_index; i <= last_index; i++) weekday_of[i] = weekday_plain(day_of_index(i));
    for (auto _ : state) {
        for (obj_rec *p = staff_list; p; p = p->next) {
            int slots[7] = {0};
            for (obj_rec *l = line_list; l; l = l->next)
                for (int i = first_index; i <= last_index; i++)
                    if ((l->days->v[i] & 0x0fff) == p->id) slots[weekday_of[i]]++;
            staff_rec *s = (staff_rec *)p;
            memcpy(s->tally.cols + 1, slots, sizeof slots);
        }
        benchmark::DoNotOptimize(((staff_rec *)staff_list)->tally.cols[1]);
    }
    state.SetItemsProcessed(state.iterations() * PERSONS);
}
BENCHMARK(BM_BareWeekdayCount)->Unit(benchmark::kMillisecond);

} // namespace
