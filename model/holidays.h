// The holiday table: the document's 80 holidays in the request-table shape
// (first day, number of days, holiday kind, name), the questions asked of it
// by day, and its building for the schedule's years from the web service's
// holiday list or, failing that, from the built-in list of 2022-2028.
#pragma once

#include <cstdint>

#include "model/records.h"

// Holiday kinds.
enum holiday_kind {
    HK_HOLIDAY = 0,    // tallies as a holiday
    HK_NO_TALLY = 1,   // "Doesn't count toward tallies"
    HK_AS_WEEKEND = 2, // "Tally as a weekend"
};

enum { WEB_HOLIDAYS = 52 };

extern request_block_rec holiday_tab;
// While a caller has installed one: the 1-based holiday slot of each day
// index 1 to 1164 (0 none); holiday_at_day answers from it.
extern uint8_t *holiday_map;
// Set by holiday_kind_at when its answer is 0 because of a kind-1 holiday.
extern uint8_t holiday_no_tally;
// While set, init_holidays treats the schedule as being set up anew.
extern uint8_t holidays_new_schedule;
// An old holiday table whose kinds init_holidays carries over (a new
// academic year), or null.
extern const request_block_rec *holiday_old_tab;
// Fetches the service's holidays for the schedule's years into
// web_holidays (web/holiday_download.h's dl_holis), set by the shell at
// start; null fetches nothing.
extern int (*holiday_fetch_hook)();

// The web service's holiday list: day numbers and names; day 0 ends it.
struct web_holiday_rec {
    int32_t jd;
    char *name; // heap text
};
extern web_holiday_rec web_holidays[WEB_HOLIDAYS + 1];

// 1-based slot of the first holiday (of all 80, in slot order) covering the
// day index, 0 none.
int holiday_at_day(int index);
// The slot for a kind-0 holiday, minus the slot for kind 2, 0 for none or
// kind 1 (then holiday_no_tally is set).
int holiday_kind_at(int index);
// Holiday days of the holidays that begin inside [a, b] (day numbers): each
// adds min(its days, b - first + 1).
int count_holiday_days(int a, int b);
// Fills map[1..1164] with the covering holiday slot (map holds 1165 bytes).
void build_holiday_map(uint8_t *map);
// Rebuilds the holiday table: mode 0 or 2, year code 0 clears only, -1 the
// whole schedule, else that year.
void init_holidays(int mode, int year_code);
// Fills the web holiday list from the download's text: lines of a day
// number, a tab and the name (further tab fields ignored). Returns the
// number of entries (at most 52).
int parse_holiday_list(const char *text);
// Empties the web holiday list.
void clear_web_holidays();

// The built-in list: eleven names and the dates of 2022-23 to 2027-28.
enum { BUILTIN_HOLIDAY_NAMES = 11, BUILTIN_HOLIDAY_YEARS = 6 };
extern const char *const builtin_holiday_names[BUILTIN_HOLIDAY_NAMES];
// The day number of the n-th built-in date (0-based), 0 past the end.
int builtin_holiday_day(int n);
