// The empty calendar-year schedule most benchmarks start from, and the
// numbered people they fill it with, so each measures the same shape.
#pragma once

#include <cstdio>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"

// Clears what is loaded and sets up one calendar year (not academic).
inline void start_calendar_year(int year) {
    clear_schedule();
    acad_sched = 0;
    first_year = last_year = year;
    year_count = 1;
    year_setup(year);
}

// Adds people "Person 1" to "Person n" of staff type kind (0 leaves the
// type unset), each with a day array of their own when with_days is set.
inline void add_numbered_staff(int n, int kind, bool with_days) {
    char name[32];
    for (int i = 1; i <= n; i++) {
        snprintf(name, sizeof name, "Person %d", i);
        new_obj(OBJ_STAFF, name);
        if (kind) found_obj->kind_field = kind;
        if (with_days) found_obj->base_days = found_obj->days = new_day_array(found_obj->id);
    }
}
