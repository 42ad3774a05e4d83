// Conflicting shifts: two timed lines whose hours overlap on the same day,
// or across midnight into the next or from the previous day, with the
// travel time between their sites added around the other line.
//
// A site's travel table (TTIM) is one row of 102 values: 51 site ids
// (0-ended, at most 50) and then the minutes to the site at the same place.
#pragma once

#include <cstdint>

#include "model/records.h"

// The pair's overlap bits.
enum conflict_bit {
    CF_SAME_DAY = 1, // the lines overlap on the same day
    CF_NEXT_DAY = 2, // this line runs past midnight into the other the next day
    CF_PREV_DAY = 4, // the other line runs past midnight into this one
};

enum { TRAVEL_SLOTS = 50, TRAVEL_MAX_MINUTES = 500 };

// 1 when both lines are distinct, the other is timed and their default
// quarter-hour times overlap (an end not after its start runs to 96).
int shifts_overlap(const service_rec *line, const service_rec *other);
// The site a line works at: its own, else its service's; 0 none.
int line_site_id(const service_rec *line);
// Minutes of travel from a site to another (0 when not listed).
int travel_minutes(const site_rec *from, int to_site);
// Sets the travel time both ways (each site's table gains the other when
// missing, at most 50). Returns 0, or -1 when a table is full or a site is
// missing.
int set_travel_minutes(site_rec *a, site_rec *b, int minutes);
// The overlap bits of the pair, the travel time from site (when given and
// different from the other line's) counted around the other line.
int conflict_flags_of(const service_rec *line, const site_rec *site, const service_rec *other);
// The overlap bits of the pair with the lines' custom times of those days
// (day indexes; other_index is index, index + 1 or index - 1 by the bit).
int conflict_on_days(const service_rec *line, int index, const service_rec *other, int other_index, int bit);
// The overlap bits of a person who holds line on the day index against
// every other line the person holds that day or the days either side; the
// lines found go to out (0-ended ids, at most max - 1).
int person_conflicts(int staff_id, const service_rec *line, int index, int16_t *out, int max);

// The hover text of a person's cell on a line on the day index: the lines
// the person also holds that conflict ("Conflicts with being on ...", each
// with the days found), also the lines of other groups' schedules the
// person is linked into (" (from other sch)"), cut at 200 characters.
// Returns its length, 0 when there is no conflict or conflicts are not
// flagged.
int conflict_text(const staff_rec *s, const service_rec *line, int index, char *out, int size);
// Set by conflict_text when the only conflicts are with other schedules
// (the cell is then drawn faded).
extern uint8_t conflict_only_other;
// conflict_on_days for a line of another group's schedule: always with the
// days' custom times, without travel time.
int conflict_on_days_other(const service_rec *line, int index, const service_rec *other, int other_index, int bit);

// ---- Conflict lists of the current page's rows ----

// One entry of a line's conflict list: the conflicting row's place in the
// page's row list (from 0; a row j of the other kind's list, in block
// schedules with the option at 2, as -(j + 1)) and the pair's overlap bits.
struct conflict_entry_rec {
    int16_t row;
    uint8_t flags;
};

// Rebuilds every timed row's conflict list against the other rows of the
// current page when lines changed (or the page or its rows did), conflicts
// are flagged and a call or shift page is current. The lists have no fixed
// limit. With repaint, a change repaints every cell. Returns 1 when any
// row's list changed.
int build_conflict_lists(int repaint);
// The line's list as last built (count in *n), or null.
const conflict_entry_rec *line_conflicts(const service_rec *line, int *n);
// The page's rows the lists were built over (count in *n), or null.
obj_rec *const *conflict_rows(int *n);

// The day's table of timed shifts that a line request may overlap: at most
// TIMED_SHIFT_MAX timed lines that staff may ask to be unavailable for.
enum { TIMED_SHIFT_MAX = 10, TIMED_SHIFT_MS = 2000 };
extern service_rec *timed_shifts[TIMED_SHIFT_MAX];
extern int timed_shift_count;
// Refills the table when more than 2 seconds passed since the last fill or
// when forced; empties it in block schedules, in the person view and while
// overlap matching is off. Returns the count.
int build_timed_shift_table(int force);
// Whether the table's line with that id overlaps the line in time.
int overlaps_listed_shift(const service_rec *line, int line_id);
