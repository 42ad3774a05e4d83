// The call page the InfoBox benchmarks share, so both measure one schedule:
// the fixture's call schedule grown to a number of people, every tenth of
// them working "Med call" on one day of the month shown.
#pragma once

#include <cstdio>

#include "tests/fixture.h"
#include "model/calendar.h"
#include "model/objects.h"

// Builds the page and shows it; people counts the fixture's own four, cols
// the days the assignments are spread over. Returns the fixture's records.
inline fx::call_set make_busy_call_page(int people, int cols) {
    fx::call_set c = fx::small_call(2025);
    for (int i = 0; i < people - 4; i++) {
        char name[32];
        snprintf(name, sizeof name, "Person %03d", i);
        fx::person(name, c.att->id);
    }
    int n = 0;
    int first = day_offset(c.calls->jd) + 1;
    for (obj_rec *p = first_obj(OBJ_STAFF); p; p = p->next, n++)
        if (n % 10 == 0) fx::set_day(c.med_call, first + (n / 10) % cols, p->id);
    fx::show(c.calls);
    return c;
}
