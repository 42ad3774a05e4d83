// The view and tally period of call, shift and clinic pages, and the week
// window of block pages.
//
// A page's period setup is kept in its FRAM values: the tally unit, the
// period kind (0 the rotation's blocks, 1 a month, N > 1 an N-day period),
// the shift of N-day periods, the N of the "N Days" choice, and the extra
// days shown left and right of the period. The page's first day and day
// count are the period itself, extra days included. N-day periods count
// from an origin (the first block day in block schedules, 1 December of
// the year before in call schedules) plus the shift, in steps of N; the
// page's PERO is the number of periods from the origin to its first day.
#pragma once

#include "model/periods.h"

struct page_rec;

// The flags of set_view_period (VP_), the period setup's FRAM indexes and
// its readers are the page's (model/periods.h).

// Computes the period of the current page (the tally page in the all-staff
// view) from its setup and with VP_APPLY makes it the page's days. With
// VP_NEXT or VP_PREV the period after or before the page's; Ctrl moves to
// 15 December or 15 January of the year, Shift on short pages to the month
// end. Returns 1 when the page already shows exactly the computed period.
int set_view_period(int flags);
// The year a move of the period in direction dir (1 next, -1 previous) to
// the days first to first + len - 1 goes to in another year's file, or 0:
// in call schedules (the years not merged), a period near 1 January that
// starts after the last open year (starting within 31 days of it and nearer
// than its end, or the page already in that year), or, moving back from
// the schedule's first 100 days, one in the year before that ends within
// 31 days of 1 January and nearer than its start.
int year_to_switch(int first, int len, int dir);
// The period set_view_period computes, for modifier keys mods
// (KEY_MOD_CTRL, KEY_MOD_SHIFT): its first day and length with the extra
// days. Returns 1 when the page shows it already, 0 when not, -1 when the
// page has no period there.
int compute_view_period(int flags, int mods, int *first, int *len);
// The length of the next (direction > 0) or previous period; *months set
// when an N-day period is moved by months instead (over 42 days and not
// whole weeks, or over 98 days).
int view_period_days(int direction, int *months);
// The day the N-day periods count from (before their shift): the first
// block day in block schedules, 1 December of the year before in call
// schedules.
int period_origin();
// Recounts the page's period index from the origin; returns it.
int set_period_origin();
// "%d-day period", "rotation", "block" or "month".
const char *period_kind_text();
// 1 when today lies in the schedule but is off screen or not under the
// cursor, -1 when the cursor is on it, 0 on block pages and pages of
// person rows.
int today_visible();
// Moves the period until today (a day) is shown and puts the cursor on it;
// when it cannot, the page stays as it was and the user is told. 1 when
// the page shows the day.
int jump_to_today();
int jump_to_day(int day);
// Block pages: the week window of the year (4 forward, 8 back, 2 toggles
// the partial view or asks, 16 asks with "BLRNG"). Returns 1 when the
// window changed.
int ask_weeks_to_view(int flags);
// Sets the week window from an answer of n weeks: below 41 a partial view
// of 7n days, else the whole year. Returns 1 when the window changed.
int set_weeks_to_view(int weeks);
// 1 when block pages exist and none of them is online.
int count_shown_block_pages();
// The days every period lies within: [*first, *end).
void period_bounds(int *first, int *end);
