// Duty hours: the schedule's duty-hour settings (document defaults and
// per-service overrides), each line's duty hours, and the five four-week
// rules a resident's weeks are checked against.
//
// Settings and line duty hours are kept in tenths of an hour; the weekly
// figures come from the duty-hour tally in whole hours, and the rules here
// only judge them.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "model/sched_header.h"

// The keys of a duty-hour setting besides a staff type id (the four values
// and the built-in defaults are the header's, model/sched_header.h).
enum { DUTY_KEY_CALL = -2, DUTY_KEY_ALL = -1 };

// Fills out with the values of the record for the key (a staff type id,
// -1 the service's own default, -2 a call line). A null record gives zeros.
void duty_hours_of(const service_rec *record, int key, int16_t out[DUTY_VALUES]);
// Sets the report window (set_duty_window) and every line's duty hours
// from the settings (call lines from their service's override or the call
// defaults; other lines their own length).
void compute_duty_hours();
// 0 when the person is, on the day index, on a call line whose weekday
// duty hours are set and whose service says "Work" after call; else 1,
// unless a service is given that starts, the next morning, before the line
// ends, which gives 0 as well. values are the caller's duty-hour values of the service; the
// answer does not need them.
int duty_rest_ok(const staff_rec *s, int index, const service_rec *line, const service_rec *svc,
                 const int16_t *values);
int weekday_count(int mask);
int tenths_to_units(int tenths);
int units_to_tenths(int units);

// One person-week of the duty-hour tally.
struct duty_week_rec {
    int32_t hours; // hours worked, whole hours (the tally rounds each week)
    int16_t call_nights;
    int8_t days_off;
    uint8_t long_mask; // weekdays (bit 0 Sunday) with more than 30 hours in house
    int16_t rest_mask; // weekdays with less than 10 hours rest
};

// ---- The report window ----
//
// The statistics cover a quarter, half a year or the whole schedule year,
// with quarters beginning on 1 October, 1 January and 1 April. The window
// is widened to whole duty weeks, which begin on duty_week_start_day.

extern int stats_period;        // 0 one quarter, 1 half a year, 2 the full year
extern int stats_period_part;   // which quarter (or half) of the year is shown
extern int duty_week_start_day; // 0 Sunday .. 6 Saturday
extern int duty_week_first;     // day number of the first day of the first report week
extern int duty_week_last;      //   and of the last report week

// Works out duty_week_first and duty_week_last from the block pages' span
// (the schedule's days without block pages) and the period chosen. A period
// out of range becomes the full year; a part that would run past the year's
// end is moved back.
void set_duty_window();

// ---- Weekly figures ----
//
// On the duty-hour report the tally keeps each person's week w (from 1) of
// the report window in the person's per-column arrays: tally.cols[w] the
// hours, xc_block_svc2[w] the call nights, xc_block_split[w] the days off,
// block_split[w] the over-30-hours mask and block_svc2[w] the under-10-
// hours-rest mask. The element after the last week holds 4 days off as an
// end mark, so the four weeks read from a late week break no rule there.

// Copies n weeks from week on of the person into out (a week outside the
// arrays as empty).
void duty_weeks_from(const staff_rec *s, int week, duty_week_rec *out, int n);

// The duty rules by their report numbers.
enum duty_rule_code {
    DR_HOURS = 0,    // over 80 hours a week averaged over four weeks
    DR_DAYS_OFF = 1, // fewer than 4 days off in four weeks
    DR_CALLS = 2,    // more than 9 call nights in four weeks
    DR_LONG = 3,     // more than 30 hours in house
    DR_REST = 4,     // less than 10 hours rest
};

// The rules (bit per duty_rule_code) that the four weeks from weeks[0] on
// break; the weeks past the last (n below 4) count as empty.
int duty_rules_broken(const duty_week_rec *weeks, int n);
// The hover text of one broken rule for the four weeks beginning on day
// number first_jd. Returns its length.
int duty_rule_text(int rule, const duty_week_rec *weeks, int n, int first_jd, char *out, int size);

// Whether the record has duty-hour overrides.
int has_duty_overrides(const service_rec *r);
// Stores the four values: without a record as the document defaults; else
// in the record's group of that key, or its first free group. Returns 1
// when something changed, 0 when nothing did, -1 when the groups are full
// (or the key is 0).
int store_duty_hours(service_rec *r, int key, const int16_t v[DUTY_VALUES]);
// Clears the record's overrides; without a record sets the document
// defaults back to 5 days of 8.0 hours, no weekend days, 4.0 hours.
void reset_duty_hours(service_rec *r);
