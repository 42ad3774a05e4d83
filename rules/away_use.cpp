// Away days used against the allowance. See away_use.h.
#include "rules/away_use.h"

#include <cstring>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/request_entry.h"
#include "schedfile/header.h"
#include "shell/settings.h"

// Counts the away days of the person view's person inside a one-year window and scales an
// allowance for part-time work and for hire or quit dates. count_away_use sets the window first,
// then fills away_use from the person's day values. prorate_limit reads away_window_first but does
// not set it, so the window has to be set before it is called.
int away_window_first, away_window_days;
uint8_t away_use[AWAY_SERVICE_IDS];
uint8_t away_weekend_met;

enum { CODE_MASK = 15, YEAR_DAYS = 365 };

// The window: a year from the year-to-date start day's date that holds the
// page's first day (plus 14 days), else the calendar year of the page's
// middle day; clamped to the schedule's days.
static void set_window() {
    away_window_first = away_window_days = 0;
    if (!cpg) return;
    // Dates the year by a day two weeks into the page, so a page that begins just before the start
    // date already counts toward the new year.
    int want = cpg->jd + 14;
    int first, end;
    if (sch_hdr.ytd_start_day > 0) {
        date_rec d;
        day_to_date(sch_hdr.ytd_start_day, &d);
        int year = d.year;
        first = day_number(d.day, d.month, year);
        // Steps a year at a time toward the wanted day, ten steps at most.
        for (int k = 0; k < 10; k++) {
            end = day_number(d.day, d.month, year + 1);
            if (want >= first && want < end) break;
            year += want < first ? -1 : 1;
            first = day_number(d.day, d.month, year);
        }
        // Recomputed because the last step may have moved year after end was set.
        end = day_number(d.day, d.month, year + 1);
    } else {
        int year = day_year(cpg->jd + cpg->ndays / 2);
        first = day_number(1, 1, year);
        end = day_number(1, 1, year + 1);
    }
    if (first < sched_first_jd) first = sched_first_jd;
    if (end > sched_last_jd + 1) end = sched_last_jd + 1;
    if (end <= first) return;
    away_window_first = first;
    away_window_days = end - first;
}

int count_away_use(int window_only) {
    set_window();
    // Leaves before the table is cleared, so a window-only call keeps the earlier counts.
    if (window_only) return 0;
    memset(away_use, 0, sizeof away_use);
    staff_rec *s = person_view_staff();
    if (!s || !s->days || !away_window_days) return 0;
    int total = 0;
    int first = day_index(away_window_first);
    // Starts at index 1 when the window begins earlier, while the end still counts from first.
    for (int d = first < 1 ? 1 : first; d < first + away_window_days && d <= DAY_LAST_INDEX; d++) {
        int v = (uint16_t)s->days->v[d];
        if ((v & CODE_MASK) != DC_AWAY) continue;
        int id = (v >> 4) & 0xfff;
        if (id < 1 || id >= AWAY_SERVICE_IDS) continue;
        if (settings.pto_weekdays_only) {
            int wd = weekday(day_of_index(d));
            if (wd == 0 || wd == 6 || holiday_at_day(d)) {
                away_weekend_met = 1;
                continue;
            }
        }
        // The per-service count stops at 255 to avoid wrapping to 0; total goes on.
        if (away_use[id] < 255) away_use[id]++;
        total++;
    }
    return total;
}

// Whether another person sharing the Target rule works another FTE percent.
static int shared_rule_differs(const staff_rec *s, int percent) {
    if (s->tgtr <= 0) return 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        const staff_rec *p = (const staff_rec *)o;
        if (p != s && p->tgtr == s->tgtr && staff_fte(p) != percent) return 1;
    }
    return 0;
}

int prorate_limit(const staff_rec *s, int count) {
    if (!s) return count;
    int p = staff_fte(s);
    // Adding 0.45 before the cut rounds an exact half down: 50% of 5 is 2.5, then 2.95, giving 2.
    if (count > 0 && p >= 1 && p <= 99 && shared_rule_differs(s, p)) count = (int)(p * count * 0.01 + 0.45);
    int w = away_window_first, e = w + YEAR_DAYS, h = s->hire, q = s->quit;
    if (!w || (!h && !q)) return count;
    int h_in = h && h >= w && h < e, q_in = q && q >= w && q < e;
    if (q && q < w && !h_in) return count;
    if (h > e && !q_in) return count;
    int f = 0;
    if (h_in) f = q_in && h >= q ? (q < h ? q - h + YEAR_DAYS : 0) : h - w;
    if (q_in && q > h) f += e - q;
    // With f days off staff, 20 days for someone hired 73 days into the window become 292 * 20 /
    // 365 = 16.
    if (f) count = (int)((YEAR_DAYS - f) * count / (double)YEAR_DAYS + 0.45);
    return count;
}
