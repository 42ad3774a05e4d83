// Daylight saving of this computer and of the configured zone.
//
// The local rules are asked through the calendar's clock source, at the
// current time of day of the probed date.
#include "model/daylight.h"

#include "model/calendar.h"

// Whether daylight saving is in force on a day at the current time of day;
// -1 when the local time cannot be had.
static int dst_on_day(int jd) {
    plat_tm now;
    if (!clock_local_time(clock_now(), &now)) return -1;
    int tod = now.hour * 3600 + now.minute * 60 + now.second;
    plat_tm t;
    int64_t moment = day_seconds(jd, tod) + (int64_t)clock_zone_bias_minutes() * 60;
    if (!clock_local_time(moment, &t)) return -1;
    return t.isdst > 0;
}

int dst_hemisphere() {
    // A configured zone follows its own rule: the US zones switch in the
    // northern spring, Australian East in the southern one.
    if (zone_code() != -1) {
        if (zone_no_dst) return 0;
        return zone_is_ause() ? 2 : 1;
    }
    int year = sched_year;
    if (!year) {
        if (!today_year) today_day_number();
        year = today_year;
    }
    if (!year) year = 2012;
    if (dst_on_day(day_number(1, 7, year)) == 1) return 1;
    if (dst_on_day(day_number(1, 2, year)) == 1) return 2;
    return 0;
}

int dst_switch_days(int year, int *start, int *end) {
    *start = *end = 0;
    int day = day_number(20, 2, year);
    day -= weekday_plain(day);
    int first_state = dst_on_day(day);
    if (first_state < 0) return 0;
    int found[2] = {0, 0}, count = 0;
    int prev = first_state;
    for (int week = 1; week < 50 && count < 2; week++) {
        int d = day + 7 * week;
        int st = dst_on_day(d);
        if (st < 0) {
            *start = *end = 0;
            return count;
        }
        if (st != prev) {
            found[count++] = d;
            week += 16;
        }
        prev = st;
    }
    if (first_state == 1) {
        int t = found[0];
        found[0] = found[1];
        found[1] = t;
    }
    *start = found[0];
    *end = found[1];
    return count;
}
