// A clock and local zone for calendar tests.
#include "calendar_fake_clock.h"

#include <cstring>

// Turns a date and time into seconds since 1970 and serves them as the calendar code's clock, with
// a local zone. The functions in fake_source read this shared record at each call. A test may
// therefore change the offset, rule or name without installing the clock again.
fake_zone fake;

static int64_t civil_seconds(int y, int m, int d, int hh, int mm, int ss) {
    // Days from 1970-01-01, Gregorian.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Years run from March here, which puts the leap day last. 1 January 1970 gives doe 135080 in
    // era 4, and so day 0.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + hh * 3600 + mm * 60 + ss;
}

// The n-th Sunday (1-based) on or after the 1st of a month, as seconds at 02:00.
static int64_t nth_sunday(int y, int m, int n) {
    int64_t t = civil_seconds(y, m, 1, 2, 0, 0);
    plat_tm tm;
    utc_time(t, &tm);
    // 1 March 2025 is a Saturday (6), so first is 1 and the second Sunday is the 9th.
    int first = (7 - tm.wday) % 7;
    return t + (int64_t)(first + 7 * (n - 1)) * 86400;
}

static int in_dst(int64_t standard_local) {
    plat_tm tm;
    utc_time(standard_local, &tm);
    int y = tm.year;
    switch (fake.rule) {
    case DST_US:
        // The switch back at 02:00 is on the daylight clock, which is 01:00 in the standard time
        // compared here.
        return standard_local >= nth_sunday(y, 3, 2) && standard_local < nth_sunday(y, 11, 1) - 3600;
    case DST_SOUTH:
        return standard_local < nth_sunday(y, 4, 1) - 3600 || standard_local >= nth_sunday(y, 10, 1);
    default:
        return 0;
    }
}

static int64_t fake_now() {
    return fake.now;
}

static int fake_local(int64_t t, plat_tm *out) {
    if (fake.fail) return 0;
    int64_t local = t - (int64_t)fake.bias_minutes * 60;
    int dst = in_dst(local);
    utc_time(local + dst * 3600, out);
    out->isdst = dst;
    return 1;
}

static int fake_bias() {
    return fake.bias_minutes;
}
static int fake_daylight() {
    return fake.rule == DST_NONE ? 0 : 60;
}
static int fake_name(int, char *buf, int size) {
    return snprintf(buf, size, "%s", fake.name);
}

static const clock_source fake_source = {fake_now, fake_local, fake_bias, fake_daylight, fake_name};

void fake_clock_install() {
    set_clock_source(&fake_source);
}

void fake_clock_at(int year, int month, int day, int hour, int minute, int second) {
    fake.now = civil_seconds(year, month, day, hour, minute, second);
    fake_clock_install();
}
