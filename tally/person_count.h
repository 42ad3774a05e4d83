// Counting one person over a tally window: the core of the tally engine.
//
// tally_person walks the person's assignments on every counted line day by
// day, classifies each day (weekday slot, weekend, holiday, night), weighs
// it (whole assignments, tenths of split shifts, quarter hours, points) by
// the tally options of the settings block, and writes the person's tally
// columns. compute_tallies calls it for every person; the InfoBox and the
// target comparison call it for one person over a window of their own.
//
// Units: counts are whole assignments or tenths (tally_tenths); hours are
// quarter hours; points are whole points, tenths or hundredths as
// weight_precision is 0, 1 or 2.
#pragma once

#include <cstdint>

#include "model/pages.h"

struct obj_rec;
struct service_rec;
struct staff_rec;

// By-day column numbers of the tally record.
enum tally_col_code {
    TC_TOTAL = 8,
    TC_WKDY = 9,
    TC_WKND = 10,
    TC_HOLID = 11,
    TC_HOURS = 12,
    TC_NIGHTS = 13,
    TC_WKENDS = 14,
    TC_POINTS = 15,
    TC_AWAY_POINTS = 16,
    TC_VAC_AWAY = 41, // first away column of the vacation-credit count
};

// The headings of columns 8 to 14, in column order.
extern const char *const tally_col_names[7];

// Set for each person's count: counts are kept in tenths (split shifts).
extern int tally_tenths;
// The current person's Friday-night and Sunday-night units and hours that
// move between weekday and weekend totals.
extern int fri_night_units, fri_night_hours, sun_night_units, sun_night_hours;
// By service: the column of "Total Away" and of "PTO Credits" (0 none), and
// the last column written, for the renderer.
extern int tally_away_col, tally_pto_col, tally_last_col;
// The fully free weekends of the last count (tally_person's answer) and the
// weeks to the previous and next worked weekend from the cursor's week.
extern int weekend_prev_gap, weekend_next_gap;

// Counts the person over day indexes before + 1 to last and writes the
// tally columns. Returns the number of fully free weekends in the window.
int tally_person(staff_rec *p, int before, int last);
// 1 when any of the record's seven weekday weights is not zero.
int has_day_weights(const service_rec *r);
// The current page tallies hours, half days are reported and assignments
// are not tallied separately.
int use_period_frames();
// The share (percent) of the range's days on which the person is on the
// service of the current row; 100 when the row is no line of the person's.
void compute_fill_share(staff_rec *p, int first, int last);
// The point weight of one cell: the line's weight for the weekday slot
// (1 Sunday) or its holiday weight, scaled to the weight precision.
double cell_points(const service_rec *line, int index, int slot, int holiday, double hours);
// The away columns from column after_col + 1 on: one per tallied away
// service, then (by service) "Total Away" and "PTO Credits", then the
// days asked off. Returns the last column used.
int count_away_days(staff_rec *p, int before, int last, int after_col);
// The hours of the person's granted away days added to the day hours
// (quarter hours, each day at most 96 unless assignments count apart).
void off_assignment_hours(staff_rec *p, int before, int last, uint8_t *marks, int32_t *hours);
// The vacation credit in quarter hours: nothing while workload targets are
// not kept (there is no target to take a share of).
int vac_credit_hours(staff_rec *p);

// Whether any line has split shifts (refreshed by compute_tallies and by a
// direct count).
int any_split_lines();
// Whether a day index is among the days the tallies include ("Days to
// include in tally"; holidays only when those settings include them).
int tally_day_included(int index, int holiday);
// The kinds of day flags some line carries on any day (a bit each, the
// marks of line_mark_kinds: extra pay, remote, PTO credit); whether any
// line has a day flagged for PTO credit; and the kinds a tally run keeps
// for all its persons.
enum {
    LF_EXTRA_PAY = LINE_MARK_EXTRA_PAY,
    LF_REMOTE = LINE_MARK_REMOTE,
    LF_PTO = LINE_MARK_PTO,
    LF_ALL = LF_EXTRA_PAY | LF_REMOTE | LF_PTO,
};
int line_flag_kinds();
int any_pto_lines();
void set_run_flags(int kinds);
// The value of the person in a line's day (flag bits dropped).
inline int day_person(int v) {
    return v & 0x0fff;
}
