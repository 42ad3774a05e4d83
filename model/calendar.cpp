// Calendar: day numbers, dates, weekdays, the schedule's day range, today,
// view columns and the configured time zone.
//
// Every date is a day number; day 1 is 1 January 1997. The conversions keep
// the old serial-number arithmetic exactly (every fourth year a leap year),
// because stored day arrays and files depend on it. The schedule's day
// range starts at `sched_first_jd`, counted without leap days from 1997, so
// day index 1 lies a little over a month before the schedule's year.
//
// Index (each part begins at its banner below):
//   - Clock source
//   - Day numbers and dates
//   - Weekdays and cycles
//   - Schedule range and today
//   - Day indexes
//   - Time zones and clock texts
#include "model/calendar.h"

#include <cstdio>
#include <cstring>

#include "model/calendar_pages.h"
#include "model/daylight.h"
#include "model/holidays.h"
#include "model/load_mode.h"
#include "model/periods.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "model/virtual_host.h"
#include "shell/settings.h"

int day_base = 35430;
int century_base = 0;
int sched_year = 0;
int sched_first_jd = 0;
int sched_last_jd = 0;
int sched_year_copy = 0;
int sched_last_jd_copy = 0;
int first_year = 0, last_year = 0;
int year_count = 0;
unsigned char acad_sched = 0;
unsigned char provider_group = 0;
unsigned char acad_start_month = 7;
unsigned char acad_shift_years = 0;
unsigned char acad_year_running = 0;
int year_first_jd = 0, year_last_jd = 0;
int year_range_year = 0;
static int year_range_acad = -1; // the kind of schedule year_range_year belongs to
int today_jd = 0, today_year = 0, today_month = 0, today_mday = 0;
unsigned char is_workday = 0;
unsigned char day_month_order = 0;
int build_jd = 0;

int gmto_hours = 0;

unsigned char holiday_guard = 0;
unsigned char year_split_running = 0;
unsigned char force_year_recount = 0;

signed char zone_value = -1;
unsigned char zone_no_dst = 0;
unsigned char dst_mismatch_flag = 0;
int zone_hours = 0;
int last_utc_hour = 0;

// ============================================================================
// Clock source
// ============================================================================

static const clock_source system_clock = {plat_time_now, plat_local_time, plat_zone_bias_minutes,
                                          plat_zone_daylight_minutes, plat_zone_name};
static const clock_source *clock_src = &system_clock;

static int ause_dst_cache = -1; // Australian-east daylight flag, -1 until computed

void set_clock_source(const clock_source *src) {
    clock_src = src ? src : &system_clock;
    ause_dst_cache = -1;
}

int64_t clock_now() {
    return clock_src->now();
}
int clock_local_time(int64_t t, plat_tm *out) {
    return clock_src->local_time(t, out);
}
int clock_zone_name(int daylight, char *buf, int size) {
    return clock_src->zone_name(daylight, buf, size);
}
int clock_zone_bias_minutes() {
    return clock_src->zone_bias_minutes();
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
static int64_t civil_days(int64_t y, int m, int d) {
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void utc_time(int64_t t, plat_tm *out) {
    int64_t days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
    int64_t secs = t - days * 86400;
    int64_t z = days + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int d = (int)(doy - (153 * mp + 2) / 5 + 1);
    int m = (int)(mp < 10 ? mp + 3 : mp - 9);
    out->year = (int)(yoe + era * 400 + (m <= 2));
    out->month = m;
    out->day = d;
    out->hour = (int)(secs / 3600);
    out->minute = (int)(secs / 60 % 60);
    out->second = (int)(secs % 60);
    int w = (int)((days + 4) % 7); // 1970-01-01 was a Thursday
    out->wday = w < 0 ? w + 7 : w;
    out->isdst = 0;
}

// 1 January 1997 is 9862 days after 1970-01-01.
int64_t day_seconds(int jd, int seconds_of_day) {
    return ((int64_t)jd + 9861) * 86400 + seconds_of_day;
}

// Day of the year, 1-366, of a broken-down time.
static int year_day(const plat_tm *tm) {
    return (int)(civil_days(tm->year, tm->month, tm->day) - civil_days(tm->year, 1, 1)) + 1;
}

// The local date and time now; zeroes when the clock cannot be read.
static void local_now(plat_tm *tm) {
    if (!clock_local_time(clock_now(), tm)) memset(tm, 0, sizeof *tm);
}

// ============================================================================
// Day numbers and dates
// ============================================================================

constexpr int DATE_PART_MAX = 100000; // the largest day or month a date may give

static const int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

static int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The day number of a date. Two-digit years follow the century rule; months
// past 12 roll into later years; days outside the month run into the
// neighbouring months. A date beyond any calendar (a year past 9999 either
// way, a day or month past DATE_PART_MAX) has none: 0, as a text that is
// no date (a pasted or typed number cannot overflow the count).
int day_number(int day, int month, int year) {
    if (year > 9999 || year < -9999 || month > DATE_PART_MAX || day > DATE_PART_MAX || day < -DATE_PART_MAX)
        return 0;
    if (year == 0) {
        year = 2000;
    } else if (year >= 1 && year <= 95) {
        if (century_base == 0) century_base = 2000;
        year += century_base;
    } else if (year >= 96 && year <= 999) {
        year += 1900;
    }
    int m = month - 1;
    if (m < 0) m = 0;
    if (m >= 12) {
        year += m / 12;
        m %= 12;
    }
    int d = day;
    for (int i = 0; i < m; i++) d += month_days[i];
    if (m > 1 && year % 4 == 0) d++;
    return 365 * year - 693500 + floor_div(year - 1897, 4) - day_base + d;
}

int date_to_day(const date_rec *d) {
    return day_number(d->day, d->month, d->year);
}

// Month, day and year from a text such as "7/4/24" or "7-4-2024".
int parse_date_text(const char *text) {
    char buf[64];
    str_copy_n(text, buf, sizeof buf - 1);
    str_keep_digits(buf);
    int v[3] = {0, 0, 0};
    sscanf(buf, "%d %d %d", &v[0], &v[1], &v[2]);
    return day_number(v[1], v[0], v[2]);
}

// The day of a build-date text ("Dec 15 2024"); 0 when it cannot be read.
int build_date_day(const char *text) {
    static const char *const names[12] = {"Jan",  "Feb", "Mar",  "Apr", "May", "June",
                                          "July", "Aug", "Sept", "Oct", "Nov", "Dec"};
    if (!text || str_len(text) < 3) return 0;
    char head[4] = {text[0], text[1], text[2], 0};
    int month = 0;
    for (int i = 0; i < 12 && !month; i++)
        if (str_prefix(head, names[i])) month = i + 1;
    int day = 0, year = 0;
    if (!month || sscanf(text + 3, "%d %d", &day, &year) != 2) return 0;
    return day_number(day, month, year);
}

int build_day_number() {
    build_jd = build_date_day(__DATE__);
    return build_jd;
}

// The year last found, with the last days of the year before it and of itself.
static int cache_year = 0, cache_prev_end = 0, cache_end = 0;

// The date of a day number, with a two-digit year; returns the day of month.
// Day 0 and earlier give 1 January 96.
static int full_date(int jd, date_rec *out) {
    if (jd <= 0) {
        out->day = 1;
        out->month = 1;
        out->year = 1996;
        return 1;
    }
    int y = 1996, end = 0;
    if (cache_year && cache_prev_end < jd) {
        y = cache_year - 1;
        end = cache_prev_end;
    }
    for (;;) {
        int next_end = end + 365 + ((y + 1) % 4 == 0);
        if (jd <= next_end) {
            cache_year = y + 1;
            cache_prev_end = end;
            cache_end = next_end;
            break;
        }
        y++;
        end = next_end;
    }
    int doy = jd - cache_prev_end;
    int leap = cache_year % 4 == 0;
    int m = 0;
    while (m < 11) {
        int len = month_days[m] + (m == 1 && leap);
        if (doy <= len) break;
        doy -= len;
        m++;
    }
    out->day = doy < 1 ? 1 : doy;
    out->month = m + 1;
    out->year = cache_year;
    return out->day;
}

int day_to_date(int jd, date_rec *out) {
    date_rec d;
    full_date(jd, &d);
    d.year %= 100;
    *out = d;
    return d.day;
}

// The four-digit year of a day. Taken from the date itself, so that days
// outside the century base's century keep their own year.
int day_year(int jd) {
    date_rec d;
    full_date(jd, &d);
    return d.year;
}

int month_of_day(int jd) {
    date_rec d;
    day_to_date(jd, &d);
    return d.month;
}

int day_month_index(int jd) {
    return month_of_day(jd) - 1;
}

int day_of_month(int jd) {
    date_rec d;
    return day_to_date(jd, &d);
}

// Near the turn of the year: in November and December the days until the
// next 1 January, before 10 March the days since this 1 January; else -1.
int days_from_new_year(int jd) {
    date_rec d;
    full_date(jd, &d);
    if (d.month >= 11) return day_number(1, 1, d.year + 1) - jd;
    if (d.month <= 2 || (d.month == 3 && d.day < 10)) return jd - day_number(1, 1, d.year);
    return -1;
}

int week_of_month(int jd) {
    int dom = day_of_month(jd);
    return dom <= 0 ? 0 : (dom + 6) / 7;
}

int date_md(int jd, char *buf, char sep) {
    date_rec d;
    day_to_date(jd, &d);
    if (day_month_order) return snprintf(buf, DATE_TEXT_SIZE, "%d%c%d", d.day, sep, d.month);
    return snprintf(buf, DATE_TEXT_SIZE, "%d%c%d", d.month, sep, d.day);
}

int date_mdy(int jd, char *buf, char sep) {
    date_rec d;
    day_to_date(jd, &d);
    char yy[8];
    snprintf(yy, sizeof yy, d.year < 10 ? "0%d" : "%d", d.year);
    int a = day_month_order ? d.day : d.month;
    int b = day_month_order ? d.month : d.day;
    return snprintf(buf, DATE_TEXT_SIZE, "%d%c%d%c%s", a, sep, b, sep, yy);
}

// ============================================================================
// Weekdays and cycles
// ============================================================================

// 0-6. Sunday is 0, except that calendar views whose weeks start on Monday
// (SUNR, or NOWE on clinic pages) count Monday as 0. Sets is_workday.
int weekday(int jd) {
    int w = weekday_plain(jd);
    if (calendar_view && (settings.monday_first || (clinic_page && settings.clinic_no_weekends)))
        return (w + 6) % 7;
    return w;
}

int weekday_plain(int jd) {
    if (jd < 0) jd = 0;
    int w = (jd + 2) % 7;
    is_workday = w >= 1 && w <= 5;
    return w;
}

const char *const weekday_full_names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};

const char *weekday_name(int jd) {
    static const char *const names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return names[weekday_plain(jd)];
}

const char *weekday_abbrev(int jd) {
    static const char *const names[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    return names[weekday_plain(jd)];
}

// Monday 6 January 2014, the first Monday after 1 January 2014.
static int cycle_reference() {
    static int ref = 0;
    if (!ref) {
        int d = day_number(1, 1, 2014) + 1;
        while (weekday_plain(d) != 1) d++;
        ref = d;
    }
    return ref;
}

// Position of a day in a cycle of n + 1 days from the reference Monday.
// A cycle of no days (n = -1) has only position 0.
int day_in_cycle(int jd, int n) {
    if (n + 1 == 0) return 0;
    return (jd - cycle_reference()) % (n + 1);
}

int week_in_cycle(int jd, int n) {
    if (n + 1 == 0) return 0;
    return ((jd - cycle_reference()) / 7) % (n + 1);
}

// ============================================================================
// Schedule range and today
// ============================================================================

void set_day_base() {
    day_base = 35430;
}

// Sets up the schedule's day range for a year (30999: this year).
int year_setup(int year) {
    if (year == 30999) {
        plat_tm now;
        local_now(&now);
        year = now.year % 100 + 2000;
        if (!acad_sched) {
            first_year = last_year = year;
            if (now.month >= 10) last_year = year + 1;
            year_count = last_year - first_year + 1;
        } else if (acad_year_running) {
            year--;
        }
    }
    sched_year = sched_year_copy = year;
    day_base = 35430;
    century_base = year / 100 * 100;

    int offset;
    if (!acad_sched)
        offset = -32;
    else if (acad_start_month == 7)
        offset = 150;
    else
        offset = day_number(1, acad_start_month, year) - day_number(1, 1, year) - 32 - 365 * acad_shift_years;
    sched_first_jd = 365 * (year - 1997) + offset;

    if (!acad_sched && last_year)
        sched_last_jd = day_number(2, 2, last_year + 1);
    else
        sched_last_jd = sched_first_jd + (acad_sched ? 436 : 1165);
    sched_last_jd_copy = sched_last_jd;

    if (!acad_sched) {
        year_range_update();
    } else {
        year_first_jd = day_number(1, acad_start_month, year);
        year_last_jd = day_number(1, acad_start_month, year + 1) - 1;
        year_range_year = year;
        year_range_acad = 1;
        int lo, hi;
        if (block_pages_span(&lo, &hi) && lo < hi) {
            year_first_jd = lo;
            year_last_jd = hi;
        }
    }

    if (year != 2014 && !load_mode && !holiday_guard && !(year_split_running && !acad_sched))
        init_holidays(0, year);
    return 0;
}

// Recomputes the current academic or calendar year's first and last day
// when the current page moved into another year.
void year_range_update() {
    int y = sched_year;
    if (!acad_sched && year_count > 1 && cpg) y = day_year(page_middle_day());
    // The remembered year counts only for the same kind of schedule: a call
    // schedule opened after a block schedule of the same year needs its own
    // calendar-year range.
    int same_kind = year_range_acad == (acad_sched ? 1 : 0);
    if (y == year_range_year && same_kind &&
        (acad_sched || !force_year_recount || !first_staff_tally_unset()))
        return;
    if (acad_sched) {
        year_first_jd = day_number(1, acad_start_month, y);
        year_last_jd = day_number(1, acad_start_month, y + 1) - 1;
    } else {
        year_first_jd = day_number(1, 1, y);
        year_last_jd = day_number(31, 12, y);
    }
    set_tally_ranges();
    year_range_year = y;
    year_range_acad = acad_sched ? 1 : 0;
    mark_year_figures_stale();
}

// Today's day number from the local clock.
int today_day_number() {
    int saved_century = century_base;
    century_base = 2000;
    if (!day_base) day_base = 35430;
    plat_tm now;
    local_now(&now);
    int yy = now.year % 100;
    today_jd = day_number(now.day, now.month, yy);
    today_year = yy + 2000;
    today_month = now.month;
    today_mday = now.day;
    century_base = saved_century;
    // A hosted session for an Australian-east schedule runs on a host whose
    // date lags the user's: the user's day starts at local midnight, which is
    // 14:00 UTC (13:00 while daylight saving is on).
    if (is_virtual_app_host() && zone_is_ause()) {
        plat_tm utc;
        utc_time(clock_now(), &utc);
        if (utc.hour >= 14 - ause_dst()) today_jd++;
    }
    return today_jd;
}

int default_acad_start_month() {
    return zone_hours_west() == -9 ? 4 : 7;
}

// ============================================================================
// Day indexes
// ============================================================================

int day_of_index(int index) {
    return sched_first_jd + index - 1;
}
int day_index(int jd) {
    return jd - sched_first_jd + 1;
}
int day_offset(int jd) {
    return jd - sched_first_jd;
}

// ============================================================================
// Time zones and clock texts
// ============================================================================

int zone_is_ause() {
    char up[6];
    str_copy_n(settings.tz_letters, up, 5);
    str_upper(up);
    return str_equal(up, "AUSE");
}

// The zone value from the time-zone letters: hours behind US Eastern, -1
// for none. Australian East lies 15 hours ahead of US Eastern standard time.
int zone_code() {
    const char *t = settings.tz_letters;
    zone_no_dst = 0;
    if (!t[0]) return zone_value = -1;
    int v;
    if (zone_is_ause()) {
        v = -15;
        zone_no_dst = 1;
    } else if (t[0] == 'A' && t[1] == 'K') {
        v = 4;
    } else if (t[0] == 'A') {
        v = 2;
        zone_no_dst = 1;
    } else if (t[0] == 'H') {
        v = 5;
        zone_no_dst = 1;
    } else if (t[0] == 'G') {
        v = -5;
        zone_no_dst = 1;
    } else {
        v = str_find_char("ECMPKAG", char_upper(t[0]));
    }
    return zone_value = (signed char)v;
}

// Whether daylight saving is in effect now.
int dst_in_effect() {
    dst_mismatch_flag = 0;
    if (dst_hemisphere() == 0) return 0;
    plat_tm loc, utc;
    int64_t now = clock_now();
    local_now(&loc);
    utc_time(now, &utc);
    last_utc_hour = utc.hour;
    int month = loc.month - 1;
    int f = loc.isdst > 0;
    if (zone_code() >= 0 && month >= 3 && month <= 9) f = 1;
    int diff = utc.hour - loc.hour;
    if (diff < 0) diff += 24;
    int result = (diff > 10 || (month != 2 && month != 10)) ? f : us_dst_rule();
    dst_mismatch_flag = f != result;
    return result;
}

int dst_mismatch() {
    dst_in_effect();
    return dst_mismatch_flag;
}

// The first Sunday on or after a day.
static int sunday_from(int jd) {
    while (weekday_plain(jd) != 0) jd++;
    return jd;
}

// The US rule for today: April to October, from the second Sunday of March,
// before the first Sunday of November.
int us_dst_rule() {
    plat_tm now;
    local_now(&now);
    int jd = day_number(now.day, now.month, now.year);
    if (now.month >= 4 && now.month <= 10) return 1;
    if (now.month == 3) return jd >= sunday_from(day_number(1, 3, now.year)) + 7;
    if (now.month == 11) return jd < sunday_from(day_number(1, 11, now.year));
    return 0;
}

// Australian-east daylight saving today: before the first Sunday of April,
// or after the first Sunday of October. Computed once per clock.
int ause_dst() {
    if (ause_dst_cache < 0) {
        plat_tm now;
        local_now(&now);
        int jd = day_number(now.day, now.month, now.year);
        ause_dst_cache =
            jd < sunday_from(day_number(1, 4, now.year)) || jd > sunday_from(day_number(1, 10, now.year));
    }
    return ause_dst_cache;
}

// Hours the zone lies west of UTC, -12 to 11 (or -13).
int zone_hours_west() {
    int64_t now = clock_now();
    plat_tm utc, loc;
    utc_time(now, &utc);
    if (!clock_local_time(now, &loc)) loc = utc;
    int utc_hour = utc.hour, loc_hour = loc.hour;
    int utc_yday = year_day(&utc), loc_yday = year_day(&loc);
    if (dst_mismatch()) loc_hour += utc_yday <= 200 ? 1 : -1;
    if (utc.day != loc.day) {
        if (loc.year > utc.year || (loc.year == utc.year && loc_yday > utc_yday))
            loc_hour += 24;
        else
            utc_hour += 24;
    }
    int r;
    if (zone_code() == -1) {
        r = utc_hour - loc_hour;
        if (hosted_app && gmto_hours) r = gmto_hours;
    } else {
        r = zone_value + 5 - dst_in_effect();
    }
    zone_hours = r;
    if (r == -13) return r;
    if (r > 12) return (r + 11) % 24 - 11;
    if (r < -12) return 11 - (11 - r) % 24;
    if (r == 12) return -12;
    return r;
}

static const char *const month_abbr[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Appends the clock's local time as "Dec 15 09:05:07 2024".
void time_stamp_text(char *buf, int size) {
    plat_tm t;
    local_now(&t);
    int n = str_len(buf);
    if (n >= size) return;
    snprintf(buf + n, size - n, "%s %2d %02d:%02d:%02d %d", month_abbr[(t.month + 11) % 12], t.day, t.hour,
             t.minute, t.second, t.year);
}

// The clock's local time as "Dec 15 9:05 2024".
void date_stamp(char *buf, int size) {
    plat_tm t;
    local_now(&t);
    snprintf(buf, size, "%s %d %d:%02d %d", month_abbr[(t.month + 11) % 12], t.day, t.hour, t.minute, t.year);
}
