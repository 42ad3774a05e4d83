// Away days used against the allowance: how many days of each away
// service the person shown in the person view holds over the away-count
// window, and the allowance prorated for part-time staff and for staff
// hired or leaving inside the window.
#pragma once

#include <cstdint>

#include "model/records.h"

enum { AWAY_SERVICE_IDS = 1440 };

// The away-count window: its first day number and number of days (0 none).
extern int away_window_first, away_window_days;
// The current person's days per away service id (0 for ids above 1439).
extern uint8_t away_use[AWAY_SERVICE_IDS];
// Set when the weekdays-only count met a weekend or holiday away day.
extern uint8_t away_weekend_met;

// Sets the away-count window (a year from the year-to-date start day that
// holds the page's first day plus 14 days, else the calendar year of the
// page's middle day, clamped to the schedule) and, unless window_only, the
// person view person's use of each away service in it. Returns the total
// of days counted.
int count_away_use(int window_only);
// The allowance count prorated: by the person's FTE percent when people
// sharing the person's Target rule work other percents, then by the part of
// the 365 days from the window's first day the person is on staff.
int prorate_limit(const staff_rec *s, int count);
