// Calendar: day numbers, dates, weekdays, the schedule's day range, today,
// view columns and the configured time zone.
//
// All dates are day numbers (`jd`): day 1 is 1 January 1997, day 0 is
// 31 December 1996. A day number is the 1900-system serial day number less
// the day base 35430, exact for 1901 to 2099 (every fourth year is a leap
// year). A day index is a 1-based position in the schedule's day range;
// index 1 is `sched_first_jd`, and every stored day array depends on it.
//
// Two-digit years: 0 is 2000, 1 to 95 take the century base (the schedule
// year's century, 2000 by default), 96 to 999 are years since 1900.
//
// The clock and the local zone are read through a clock source that tests
// can replace (`set_clock_source`); the program uses the system's.
#pragma once

#include <cstdint>

#include "platform/system.h"

struct page_rec;

// A calendar date. `day_to_date` gives a two-digit year.
struct date_rec {
    int day;   // 1-31
    int month; // 1-12
    int year;
};

// Buffers handed to the date writers hold at least this many bytes.
constexpr int DATE_TEXT_SIZE = 16;

// ---- Calendar state --------------------------------------------------------

extern int day_base;                    // 35430
extern int century_base;                // added to two-digit years 1-95; 0 means 2000
extern int sched_year;                  // the schedule's first year
extern int sched_first_jd;              // day of index 1
extern int sched_last_jd;               // last day of the schedule's range
extern int sched_year_copy;             // copies of sched_year and sched_last_jd
extern int sched_last_jd_copy;          //   for readers elsewhere
extern int first_year, last_year;       // calendar years of a call and shift schedule
extern int year_count;                  // last_year - first_year + 1
extern unsigned char acad_sched;        // 1 block (academic-year) schedule, 0 call and shift
extern unsigned char provider_group;    // a provider-group schedule (ACAD -1): periods are the pages' own spans
extern unsigned char acad_start_month;  // first month of an academic year, default 7
extern unsigned char acad_shift_years;  // years the academic start was moved back
extern unsigned char acad_year_running; // a new schedule takes the academic year now running
extern int year_first_jd, year_last_jd; // first and last day of the current year
extern int year_range_year;             // the year they were computed for (0: none)
extern int today_jd, today_year, today_month, today_mday;
extern unsigned char is_workday;      // set by every weekday(): 1 Monday-Friday
extern unsigned char day_month_order; // dates are written day before month
extern int build_jd;                  // day of the program's build date (0 unknown)

// The stored GMT offset of the schedule (file tag GMTO), read while hosted.
// The time-zone letters (TZL) and the week order of calendar views (SUNR,
// NOWE) are settings: settings.tz_letters, settings.monday_first and
// settings.clinic_no_weekends.
extern int gmto_hours;

// Guards of year_setup's holiday rebuild, raised by their callers.
extern unsigned char holiday_guard;      // a day index of another year is converted
extern unsigned char year_split_running; // the next-year conversion splits years
extern unsigned char force_year_recount; // settings option: recompute an unchanged year

// Time-zone state.
extern signed char zone_value;    // hours behind US Eastern, -1 none
extern unsigned char zone_no_dst; // the zone keeps no daylight saving
extern unsigned char dst_mismatch_flag;
extern int zone_hours; // last unnormalised zone_hours_west
extern int last_utc_hour;

// ---- Clock source ----------------------------------------------------------

// Where the calendar reads the time and the local zone. Every routine is
// required; `local_time` answers 1 on success.
struct clock_source {
    int64_t (*now)();                           // seconds since 1970 UTC
    int (*local_time)(int64_t t, plat_tm *out); // local broken-down time of a moment
    int (*zone_bias_minutes)();                 // minutes west of UTC, standard time
    int (*zone_daylight_minutes)();             // minutes daylight saving adds
    int (*zone_name)(int daylight, char *buf, int size);
};

// Replaces the clock source (null: the system's). Clears the cached
// Australian daylight flag, which depends on today.
void set_clock_source(const clock_source *src);
// The clock through the current source: seconds since 1970 UTC, and the
// local time of a moment (1 on success).
int64_t clock_now();
int clock_local_time(int64_t t, plat_tm *out);
int clock_zone_name(int daylight, char *buf, int size);
int clock_zone_bias_minutes();
// UTC broken-down time of a moment (isdst 0).
void utc_time(int64_t t, plat_tm *out);
// Seconds since 1970 UTC of a day number at a time of day, read as UTC.
int64_t day_seconds(int jd, int seconds_of_day);

// ---- Day numbers and dates -------------------------------------------------

int day_number(int day, int month, int year);
int date_to_day(const date_rec *d);
int parse_date_text(const char *text);
int build_day_number();
int build_date_day(const char *text); // the same for a given "Dec 15 2024" text
int day_to_date(int jd, date_rec *out);
int day_year(int jd);
int month_of_day(int jd);
int day_month_index(int jd);
int day_of_month(int jd);
int days_from_new_year(int jd);
int week_of_month(int jd);
int week_of_block(int jd, const page_rec *page);
int date_md(int jd, char *buf, char sep);
int date_mdy(int jd, char *buf, char sep);

// ---- Weekdays and cycles ---------------------------------------------------

int weekday(int jd);
int weekday_plain(int jd);
const char *weekday_name(int jd);
// "Sunday" to "Saturday", by weekday_plain.
extern const char *const weekday_full_names[7];
const char *weekday_abbrev(int jd);
int day_in_cycle(int jd, int n);
int week_in_cycle(int jd, int n);

// ---- Schedule range and today ----------------------------------------------

int year_setup(int year);
void set_day_base();
void year_range_update();
int today_day_number();
int default_acad_start_month();

// ---- Day indexes and view columns of the current page ----------------------
// Columns are those of `cpg`: day columns (col_days 1), week columns (7, 14,
// 28) or block columns (0).

int day_of_index(int index);
int day_index(int jd);
int day_offset(int jd);
int page_to_sched_index(int index);
int sched_to_page_index(int index);
int c2jd(int cx);
int column_day_index(int cx);
int column_first_day(int cx);
int day_to_column(int jd);
int sched_index_to_view(int index);
int block_length(int n);
int block_half(int n);

// ---- Time zones and clock texts --------------------------------------------

int zone_code();
int zone_is_ause();
int zone_hours_west();
int dst_in_effect();
int dst_mismatch();
int us_dst_rule();
int ause_dst();
void time_stamp_text(char *buf, int size);
void date_stamp(char *buf, int size);
