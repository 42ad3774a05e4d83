// Call schedules of many equal lines for the autoscheduler's rule tests:
// one staff type, lines of one service at chosen hours (all tallied), days
// off drawn from a seed, and no call the day after a call when asked; and
// the figures of a fill (spread of calls and of weekend calls, rules
// broken, slots left empty).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fill_fixture.h"
#include "model/generator.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "tally/fill.h"

namespace lines_fx {

enum { SINGLE_DAY_CALL = 126, DAY_OFF = 2, AWAY_CODE = 7 };

struct sched {
    std::vector<staff_rec *> staff;
    std::vector<service_rec *> lines;
    service_rec *away = nullptr; // an away service ("Vacation")
    page_rec *calls = nullptr;
    // [person][day index]: the person may not work that day (asked off,
    // away), kept apart since a fill writes the persons' days.
    std::vector<std::vector<uint8_t>> off;
};

// A small deterministic generator for the schedules' draws.
struct draw {
    unsigned state;
    explicit draw(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    int below(int n) {
        state = state * 1103515245u + 12345u;
        return (int)((state >> 8) % (unsigned)n);
    }
};

struct options {
    int persons = 12;
    int lines = 5;
    int year = 2025;
    int off_one_in = 25;      // a day off for about one day in this many (0 none)
    int no_day_after = 1;     // no call on any line the day after a call
    unsigned seed = 1;        // of the days off
    int start = 32, end = 68; // hours of every line (quarter hours), unless varied
    int vary_hours = 0;       // line k starts 4 x (k % 3) quarter hours later
};

// Keeps every person's requested-off and away days.
inline void mark_off_days(sched &s) {
    s.off.assign(s.staff.size(), std::vector<uint8_t>(DAY_ARRAY_LEN, 0));
    for (size_t p = 0; p < s.staff.size(); p++)
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int code = s.staff[p]->days ? s.staff[p]->days->v[i] & 0x0f : 0;
            s.off[p][i] = code == DAY_OFF || code == AWAY_CODE;
        }
}

// Persons and lines without days off or day-after rules.
inline options bare(int persons, int lines) {
    options o;
    o.persons = persons;
    o.lines = lines;
    o.off_one_in = 0;
    o.no_day_after = 0;
    return o;
}

inline sched build(const options &o) {
    sched s;
    fx::call_schedule(o.year);
    skill_rec *att = fx::skill("Attending");
    s.calls = fx::page(PAGE_CALL, "Call");
    char name[40];
    for (int i = 0; i < o.persons; i++) {
        snprintf(name, sizeof name, "Person %02d", i + 1);
        staff_rec *p = fx::person(name, att->id);
        p->base_days = p->days = new_day_array(p->id);
        s.staff.push_back(p);
    }
    service_rec *svc = fx::service("Calls");
    svc->call_type = SINGLE_DAY_CALL;
    s.away = fx::service("Vacation");
    s.away->nlines = -1;
    for (int k = 0; k < o.lines; k++) {
        snprintf(name, sizeof name, "Call %d", k + 1);
        service_rec *l = fx::line(name, svc);
        l->call_type = SINGLE_DAY_CALL;
        int shift = o.vary_hours ? 4 * (k % 3) : 0;
        l->shift_start = (int16_t)(o.start + shift);
        l->shift_end = (int16_t)((o.end + shift) % 96);
        l->shift_len = (int16_t)(l->shift_end > l->shift_start ? l->shift_end - l->shift_start
                                                               : l->shift_end + 96 - l->shift_start);
        l->base_days = l->days = new_day_array(l->id);
        l->vc.view_flags[2] = 1;
        s.lines.push_back(l);
    }
    if (o.no_day_after)
        for (service_rec *l : s.lines)
            for (size_t k = 0; k < s.lines.size(); k++) {
                l->day_after.daid[k] = (int16_t)s.lines[k]->id;
                l->day_after.dadz[k] = 1 << 1;
            }
    if (o.off_one_in) {
        draw r(o.seed);
        int first = day_index(day_number(1, 1, o.year)), last = day_index(day_number(31, 12, o.year));
        for (staff_rec *p : s.staff)
            for (int i = first; i <= last; i++)
                if (r.below(o.off_one_in) == 0) p->days->v[i] = DAY_OFF;
    }
    mark_off_days(s);
    fx::show(s.calls);
    build_rule_links();
    fill_fx::fill_settings();
    return s;
}

// Fills every line in turn over the days first..last (day numbers).
inline void fill_lines(const sched &s, int first, int last) {
    settings.fill_range[0] = first;
    settings.fill_range[1] = last;
    for (service_rec *l : s.lines)
        if (fill_fx::cursor_on(l)) fill_row(0);
}

inline int person_at(const service_rec *l, int i) {
    return l->days ? l->days->v[i] & 0x0fff : 0;
}

// The figures of a fill over the day indexes a..b.
struct figures {
    int calls_spread = 0, weekend_spread = 0;
    int double_booked = 0; // a person on two lines whose hours overlap
    int off_worked = 0;    // a call on a requested-off or away day, or outside hire and quit
    int day_after = 0;     // a call the day after a call (when that rule is set)
    int empty = 0;         // cells left empty
};

inline figures measure(const sched &s, int a, int b, int day_after_rule) {
    figures f;
    std::vector<int> n(s.staff.size()), w(s.staff.size());
    for (int i = a; i <= b; i++) {
        int wd = weekday_plain(day_of_index(i));
        for (size_t k = 0; k < s.lines.size(); k++) {
            int v = person_at(s.lines[k], i);
            if (!v) {
                f.empty++;
                continue;
            }
            for (size_t m = k + 1; m < s.lines.size(); m++)
                if (person_at(s.lines[m], i) == v && shifts_overlap(s.lines[k], s.lines[m]))
                    f.double_booked++;
            for (size_t p = 0; p < s.staff.size(); p++) {
                staff_rec *st = s.staff[p];
                if (st->id != v) continue;
                n[p]++;
                if (wd == 0 || wd == 6) w[p]++;
                if (s.off[p][i] || !staff_active_share(st, day_of_index(i))) f.off_worked++;
            }
            if (day_after_rule && i + 1 <= b)
                for (service_rec *m : s.lines)
                    if (person_at(m, i + 1) == v) f.day_after++;
        }
    }
    auto spread = [](const std::vector<int> &x) {
        return *std::max_element(x.begin(), x.end()) - *std::min_element(x.begin(), x.end());
    };
    f.calls_spread = spread(n);
    f.weekend_spread = spread(w);
    return f;
}

inline void print(const char *what, const figures &f) {
    printf("%-28s calls spread %2d  weekend spread %2d  double %3d  off %3d  day-after %3d  empty %3d\n",
           what, f.calls_spread, f.weekend_spread, f.double_booked, f.off_worked, f.day_after, f.empty);
}

} // namespace lines_fx
