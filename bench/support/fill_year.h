// The autoscheduler's benchmark schedule: a call schedule of 2025, one
// staff type, persons each asked off five days, services of ten
// single-day lines at three overlapping hours; every even line says its
// person works no odd line (the next one) the day after. The fill tests
// build the same schedule, smaller, to check the fill's result.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/support/year_staff.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/generator.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/day_after.h"
#include "shell/settings.h"
#include "tally/fill.h"

namespace fill_year {

enum { SINGLE_DAY_CALL = 126, DAY_OFF = 2 };

struct sched {
    page_rec *calls = nullptr;
    std::vector<service_rec *> lines;
    int first_index = 0, last_index = 0; // the filled days
};

// Builds the schedule of persons and lines over days days from 1 January.
inline sched build(int persons, int line_count, int days) {
    sched s;
    start_calendar_year(2025);
    new_obj(OBJ_SKILL, "Attending");
    char name[32];
    for (int i = 1; i <= persons; i++) {
        snprintf(name, sizeof name, "Person %d", i);
        new_obj(OBJ_STAFF, name);
        staff_rec *p = (staff_rec *)found_obj;
        p->kind_field = 1;
        p->base_days = p->days = new_day_array(p->id);
        for (int k = 0; k < 5; k++) p->days->v[1 + (i * 37 + k * 71) % 360] = DAY_OFF;
    }
    service_rec *svc = nullptr;
    for (int l = 0; l < line_count; l++) {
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
        line->shift_start = (int16_t)(28 + (l % 3) * 4);
        line->shift_end = (int16_t)(60 + (l % 3) * 4);
        line->shift_len = 32;
        line->base_days = line->days = new_day_array(line->id);
        s.lines.push_back(line);
    }
    for (int l = 0; l + 1 < line_count; l += 2) {
        s.lines[l]->day_after.daid[0] = (int16_t)s.lines[l + 1]->id;
        s.lines[l]->day_after.dadz[0] = 1 << 1;
    }
    build_rule_links();
    s.calls = new_page(PAGE_CALL, 0, 0);
    s.calls->jd = day_number(1, 1, 2025);
    s.calls->ndays = days;
    last_call_page_type = PAGE_CALL;
    set_cur_page_units(s.calls, 1);
    s.first_index = day_index(s.calls->jd);
    s.last_index = s.first_index + days - 1;
    settings.fill_range[0] = s.calls->jd;
    settings.fill_range[1] = s.calls->jd + days - 1;
    settings.fill_day_kinds[0] = settings.fill_day_kinds[1] = settings.fill_day_kinds[2] = 1;
    for (int k = 0; k < 5; k++) settings.fill_weights[k] = 50;
    settings.fill_siblings = 0;
    settings.simple_sequential = 0;
    settings.fri_to_weekend = 0;
    undo_enabled = 0;
    return s;
}

// Fills every line in turn from a seeded generator; returns the cells
// filled.
inline int fill_all(const sched &s) {
    rand_seed = 1234;
    rand_seeded = 1;
    for (service_rec *l : s.lines) {
        int row = row_of_obj(l->id);
        if (row <= 0) continue;
        cursor_row = row;
        cursor_col = 1;
        fill_row(0);
    }
    int filled = 0;
    for (service_rec *l : s.lines)
        for (int i = s.first_index; i <= s.last_index; i++) filled += l->days->v[i] != 0;
    return filled;
}

// A digest of every line's days over the filled range.
inline uint64_t cells_digest(const sched &s) {
    uint64_t h = 1469598103934665603ull;
    for (service_rec *l : s.lines)
        for (int i = s.first_index; i <= s.last_index; i++) {
            h ^= (uint16_t)l->days->v[i];
            h *= 1099511628211ull;
        }
    return h;
}

} // namespace fill_year
