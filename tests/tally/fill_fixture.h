// A call schedule for the autoscheduler's tests: eight attendings, three
// single-day lines at two sites, requests, a day-after rule and a holiday.
//
//   Med call   08:00-17:00 at North, every day, not on holidays
//   Med night  19:00-07:00 at North, every day; no Med call and no Med
//              night for its person the day after (post-call day free)
//   Surg call  17:15-23:00 at South (30 minutes from North), Mon-Fri:
//              the same day as Med call it conflicts through travel time
//   Ann never works Sundays; Bo is off on 10 and 11 January; Cy is off
//   Surg call on 15 January; Di works at North only; 1 January is a
//   holiday.
#pragma once

#include <initializer_list>
#include <string>

#include "../elig/elig_fixture.h"
#include "model/generator.h"
#include "model/patterns.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/fill.h"

namespace fill_fx {

enum { SINGLE_DAY_CALL = 126 };

struct sched {
    fx::call_set c;
    staff_rec *staff[8];
    int nstaff;
    site_rec *north, *south;
    int jan1;
};

// The fill's settings of these tests: every kind of day, the sliders in
// the middle, no siblings, no sequential order, and a seeded generator.
inline void fill_settings() {
    settings.fill_day_kinds[0] = settings.fill_day_kinds[1] = settings.fill_day_kinds[2] = 1;
    for (int k = 0; k < 5; k++) settings.fill_weights[k] = 50;
    settings.fill_siblings = 0;
    settings.simple_sequential = 0;
    settings.fri_to_weekend = 0;
    rand_seed = 1234;
    rand_seeded = 1;
}

inline sched build() {
    sched s{};
    s.c = fx::small_call(2025);
    fx::call_set &c = s.c;
    clear_past_requests(&holiday_tab, 0);
    sch_hdr.avail_optin = 0;
    s.north = ex::site("North");
    s.south = ex::site("South");
    set_travel_minutes(s.north, s.south, 30);
    c.med->site = (int16_t)s.north->id;
    c.surg->site = (int16_t)s.south->id;
    ex::times(c.med_call, 32, 68);
    ex::times(c.med_night, 76, 28);
    ex::times(c.surg_call, 69, 92);
    for (service_rec *l : {c.med_call, c.med_night, c.surg_call}) {
        l->call_type = SINGLE_DAY_CALL;
        l->shift_len = l->shift_end > l->shift_start ? l->shift_end - l->shift_start
                                                     : l->shift_end + 96 - l->shift_start;
    }
    c.surg_call->weekdays = 62;
    c.med_call->sdoh = 0;
    s.jan1 = day_index(day_number(1, 1, 2025));
    add_table_slot(&holiday_tab, day_of_index(s.jan1), 0);
    c.med_night->day_after.daid[0] = (int16_t)c.med_call->id;
    c.med_night->day_after.dadz[0] = 1 << 1;
    c.med_night->day_after.daid[1] = (int16_t)c.med_night->id;
    c.med_night->day_after.dadz[1] = 1 << 1;
    fx::set_day(c.med_call, 1, 0);
    fx::set_day(c.ann, 1, 0);
    s.staff[0] = c.ann;
    s.staff[1] = c.bo;
    s.staff[2] = c.cy;
    s.staff[3] = c.di;
    const char *more[] = {"Ed Fox", "Flo Gray", "Gus Hill", "Hal Ives"};
    for (int i = 0; i < 4; i++) s.staff[4 + i] = fx::person(more[i], c.att->id);
    s.nstaff = 8;
    fx::set_day(c.bo, s.jan1 + 9, 2);
    fx::set_day(c.bo, s.jan1 + 10, 2);
    c.ann->work_pref[0] = 2;
    fx::set_day(c.cy, s.jan1 + 14, c.surg_call->id << 4 | fx::DAY_CODE_LINE);
    c.di->sites[0] = (int16_t)s.north->id;
    fx::show(c.calls);
    build_rule_links();
    fill_settings();
    return s;
}

// A pattern's slot code (tests that include Qt's headers cannot name the
// field).
int slot(const pattern_rec *p, int i);

// Puts the cursor on a line's row; 1 when the row is shown.
inline int cursor_on(const service_rec *l) {
    int row = row_of_obj(l->id);
    if (row <= 0) return 0;
    cursor_row = row;
    cursor_col = 1;
    return 1;
}

// Fills a line over the days first..last (day numbers).
inline void fill(service_rec *l, int first, int last) {
    settings.fill_range[0] = first;
    settings.fill_range[1] = last;
    if (cursor_on(l)) fill_row(0);
}

// Every day value of every line and person.
inline std::string all_days() {
    std::string out;
    for (obj_rec *lists : {line_list, staff_list})
        for (obj_rec *o = lists; o; o = o->next) {
            out += o->name;
            out += ":";
            for (int i = 1; o->days && i <= DAY_LAST_INDEX; i++)
                if (o->days->v[i]) out += std::to_string(i) + "=" + std::to_string(o->days->v[i]) + " ";
            out += "\n";
        }
    return out;
}

} // namespace fill_fx
