// The autoscheduler filling a year of 30 call lines for 120 persons with
// requests and a day-after rule, beside a bare greedy pass over the same
// cells in date order that takes the first person of the same selection
// list who passes staff_can_work and check_day_after.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/support/year_staff.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/generator.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/day_after.h"
#include "shell/settings.h"
#include "tally/fill.h"

namespace {

const int PERSONS = 120;
const int LINES = 30;
const int SINGLE_DAY_CALL = 126;

page_rec *calls;
service_rec *lines[LINES];
int first_index, last_index;

// A call schedule of 2025: one staff type, 120 persons each asked off
// five days, three services of ten single-day lines; every even line says
// its person works no odd line (the next one) the day after.
void build() {
    start_calendar_year(2025);
    new_obj(OBJ_SKILL, "Attending");
    char name[32];
    for (int i = 1; i <= PERSONS; i++) {
        snprintf(name, sizeof name, "Person %d", i);
        new_obj(OBJ_STAFF, name);
        staff_rec *p = (staff_rec *)found_obj;
        p->kind_field = 1;
        p->base_days = p->days = new_day_array(p->id);
        for (int k = 0; k < 5; k++) p->days->v[1 + (i * 37 + k * 71) % 360] = 2;
    }
    service_rec *svc = nullptr;
    for (int l = 0; l < LINES; l++) {
        if (l % 10 == 0) {
            snprintf(name, sizeof name, "Service %d", l / 10 + 1);
            new_obj(OBJ_SERVICE, name);
            svc = (service_rec *)found_obj;
            svc->call_type = SINGLE_DAY_CALL;
        }
        snprintf(name, sizeof name, "Line %d", l + 1);
        new_obj(OBJ_LINE, name);
        service_rec *line = (service_rec *)found_obj;
        add_member_line(svc, line);
        line->call_type = SINGLE_DAY_CALL;
        line->shift_start = 28 + (l % 3) * 4;
        line->shift_end = 60 + (l % 3) * 4;
        line->shift_len = 32;
        line->base_days = line->days = new_day_array(line->id);
        lines[l] = line;
    }
    for (int l = 0; l + 1 < LINES; l += 2) {
        lines[l]->day_after.daid[0] = (int16_t)lines[l + 1]->id;
        lines[l]->day_after.dadz[0] = 1 << 1;
    }
    build_rule_links();
    calls = new_page(PAGE_CALL, 0, 0);
    calls->jd = day_number(1, 1, 2025);
    calls->ndays = 365;
    last_call_page_type = PAGE_CALL;
    set_cur_page_units(calls, 1);
    first_index = day_index(calls->jd);
    last_index = first_index + 364;
    settings.fill_range[0] = calls->jd;
    settings.fill_range[1] = calls->jd + 364;
    settings.fill_day_kinds[0] = settings.fill_day_kinds[1] = settings.fill_day_kinds[2] = 1;
    for (int k = 0; k < 5; k++) settings.fill_weights[k] = 50;
    rand_seed = 1234;
    rand_seeded = 1;
    undo_enabled = 0;
}

void clear_lines() {
    for (service_rec *l : lines) memset(l->days->v + 1, 0, sizeof(int16_t) * DAY_LAST_INDEX);
}

// The cursor on a line's row.
int cursor_on(const service_rec *l) {
    int row = row_of_obj(l->id);
    if (row <= 0) return 0;
    cursor_row = row;
    cursor_col = 1;
    return 1;
}

void BM_AutofillYear(benchmark::State &state) {
    build();
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_lines();
        state.ResumeTiming();
        for (service_rec *l : lines)
            if (cursor_on(l)) fill_row(0);
        filled = 0;
        for (service_rec *l : lines)
            for (int i = first_index; i <= last_index; i++) filled += l->days->v[i] != 0;
    }
    state.counters["cells"] = filled;
    clear_schedule();
}
BENCHMARK(BM_AutofillYear)->Unit(benchmark::kMillisecond);

// The least a fill must do: every open cell in date order, the first
// person of the cell's selection list who may work it.
void BM_BareGreedyYear(benchmark::State &state) {
    build();
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_lines();
        state.ResumeTiming();
        for (service_rec *l : lines) {
            if (!cursor_on(l)) continue;
            for (int i = first_index; i <= last_index; i++) {
                staff_sel_list_for_day(day_of_index(i));
                for (int k = 0; k < sel_count; k++) {
                    staff_rec *p = (staff_rec *)sel_objs[k];
                    l->days->v[i] = (int16_t)p->id;
                    if (staff_can_work(p, i, l) == 0 && check_day_after(p->id, l, i) <= 0) break;
                    l->days->v[i] = 0;
                }
            }
        }
        filled = 0;
        for (service_rec *l : lines)
            for (int i = first_index; i <= last_index; i++) filled += l->days->v[i] != 0;
    }
    state.counters["cells"] = filled;
    clear_schedule();
}
BENCHMARK(BM_BareGreedyYear)->Unit(benchmark::kMillisecond);

} // namespace
