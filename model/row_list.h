// The painters' row lists of call and shift pages and the service-day
// caches: which lines are the page's rows, who stands in an away service's
// slot rows on a day, and which lines a condensed service gathers into one
// row.
#pragma once

#include <cstdint>

struct obj_rec;
struct service_rec;
struct staff_rec;
struct day_array_rec;

enum {
    ROW_LIST_MAX = 800,    // rows of a page
    AWAY_PEOPLE_MAX = 116, // people of an away service on a day
    LINKED_MAX = 40,       // lines a condensed service gathers
    LINK_MARK = 4,         // a slot's link_marks value: that day's person came through a linked schedule
};

// The current page's row list and the other kind's (shift rows on call
// pages, call rows on shift pages), each null-ended.
extern obj_rec *page_rows[ROW_LIST_MAX + 1];
extern obj_rec *row_list_other[ROW_LIST_MAX + 1];
// The array row_list_cached last filled (null: build again). Whoever
// changes which records exist or their order, and every repaint that
// rebuilds rows, sets it to null (or to page_rows before building).
extern obj_rec **row_list_cache;
// Set while a page's rows are limited to the lines active on the page's
// first or last day (the web options "Don't show unstaffed slots in").
extern unsigned char row_window_filter;
extern int linked_away_id;  // the away service of the row linked_service_rows looked at, 0 none
extern obj_rec *linked_row; // the condensed row linked_service_rows collected for

// Fills rows (room for ROW_LIST_MAX + 1) with the member lines of the call
// services (page type 2, or -1 in a call and shift schedule) or shift
// services (3), in service order, null-ended. Type 9 copies the clinics
// without an end and returns 0. Returns the number of rows.
// A condensed service's lines after its first are not rows of their own
// (the first line's cells show them all), except in the person view when
// the away picker does not list lines.
int build_row_list(obj_rec **rows, int page_type);
// The rows of row_list_cache when it is set (their number; nothing is
// built); else builds the call rows into items, in a block schedule with
// its shift rows shown followed by the shift rows, and keeps items as the
// cache. Returns the number of rows.
int row_list_cached(obj_rec **items);
// Whether a line is a row of the current page's lists: not a condensed
// service's later line (see build_row_list) and, with row_window_filter,
// active on the page's first or last day.
int line_listed(const service_rec *svc, const service_rec *line, int position);
// Whether the person is away on the service that day: the own day value
// has day code 7 and the service's id, or the person is linked to a loaded
// other schedule and away there (day code 7, the link's day offset added)
// on a service of the same name, or both names begin with a capital V.
// Sets the person's via_link to 1 for the second, clears it otherwise.
int person_on_service_day(int service_id, int day_index, staff_rec *person);
// With out null: the first such person's id (0 none); else stores every
// such person in staff-list order (at most 116) and returns their number.
int find_staff_assigned(int service_id, int day_index, staff_rec **out);
staff_rec *first_staff_assigned(int service_id, int day_index);
// The people beyond a slot's own on a day (overflow levels from 1), into
// out when given; with day 0 whether the slot has any overflow.
int count_overflow(const service_rec *slot, int day_index, staff_rec **out);
// The overflow levels the last fill gave a slot.
int overflow_levels(const service_rec *slot);
// count_overflow plus 1 when the slot's own day value is set.
int slot_staff_count(const service_rec *slot, int day_index);
// Fills an away service's slot rows over the page's days from who is away
// on it: person k to slot k mod N at level k div N; a slot's own person
// found through a linked schedule gets LINK_MARK in the slot's link_marks
// that day (made on first use). Rebuilt at most every
// half second per service, and at once after any assignment changed or
// when the page's days are others.
// Returns 0.
int refresh_service_day_cache(service_rec *row, int row_number);
// Before a painter reads a row's day values: when the row is a slot line
// of an away service shown on the schedule and not condensed, brings its
// fill up to date (refresh_service_day_cache) and returns 1; else 0.
int refresh_slot_row(obj_rec *row, int row_number);
// Whether the person a line's cell shows that day came through a linked
// schedule: an away list's one person (single, as person_on_service_day
// last found them), else the slot's own person as its last fill marked.
int shown_via_link(const service_rec *line, int index, const staff_rec *single);
// The lines a condensed service gathers (their day arrays, notes and
// records, at most 40): their number; -1 for a condensed away service on
// the schedule; -2 for a slot with overflow of an away service; else 0.
int linked_service_rows(service_rec *row, day_array_rec **arrays_out, int row_number, void **notes_out,
                        service_rec **recs_out);
// Forgets every cache (the document is gone).
void forget_service_caches();
