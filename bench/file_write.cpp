// Writing a large schedule: a call and shift schedule of three calendar
// years with 600 persons and 120 shift lines, every line filled every day
// and every person's day row holding the line it works. The file goes to a
// memory stream, so what is measured is the writer and the day-row codec.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "schedfile/header.h"
#include "schedfile/writer.h"
#include "shell/settings.h"

namespace {

void build_schedule() {
    clear_schedule();
    settings_set_defaults(&settings);
    acad_sched = 0;
    first_year = 2024;
    last_year = 2026;
    year_count = 3;
    year_setup(2024);
    new_page(PAGE_CALL, 0, 0);
    new_page(PAGE_SHIFT, 0, 0);
    new_obj(OBJ_SKILL, "Attending");
    char name[40];
    staff_rec *people[600];
    for (int i = 0; i < 600; i++) {
        snprintf(name, sizeof name, "Person %03d", i + 1);
        new_obj(OBJ_STAFF, name);
        people[i] = (staff_rec *)found_obj;
        people[i]->kind_field = 1;
        people[i]->base_days = people[i]->days = new_day_array(people[i]->id);
    }
    for (int s = 0; s < 20; s++) {
        snprintf(name, sizeof name, "Service %02d", s + 1);
        new_obj(OBJ_SERVICE, name);
        service_rec *svc = (service_rec *)found_obj;
        for (int k = 0; k < 6; k++) {
            snprintf(name, sizeof name, "Line %02d-%d", s + 1, k + 1);
            new_obj(OBJ_LINE, name);
            service_rec *line = (service_rec *)found_obj;
            line->parent = (int16_t)svc->id;
            svc->members[svc->nlines++] = (int16_t)line->id;
            line->base_days = line->days = new_day_array(line->id);
            int li = s * 6 + k;
            // Each line rotates through five people, a week at a time,
            // with a day off pattern that keeps the rows from being flat.
            for (int d = 1; d <= DAY_LAST_INDEX; d++) {
                int who = (li * 5 + (d / 7) % 5) % 600;
                if ((d + li) % 11 == 0) continue;
                line->days->v[d] = (int16_t)people[who]->id;
                people[who]->days->v[d] = (int16_t)(line->id << 4 | 6);
            }
        }
    }
}

void BM_WriteLargeSchedule(benchmark::State &state) {
    build_schedule();
    reset_header_values();
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    size_t bytes = 0;
    for (auto _ : state) {
        char *buf = nullptr;
        size_t size = 0;
        FILE *fp = open_memstream(&buf, &size);
        write_schedule(fp, &info);
        fclose(fp);
        bytes = size;
        free(buf);
    }
    state.counters["file_bytes"] = (double)bytes;
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
}
BENCHMARK(BM_WriteLargeSchedule)->Unit(benchmark::kMillisecond);

} // namespace
