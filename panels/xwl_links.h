// Staffing links: a line, service or clinic of this department staffed from
// another group's schedule, or a person's alter ego there. The fields live
// in the record (xwl_link_rec); these are the questions the availability,
// the clinic rules and the painters ask of them, and the marker drawn on a
// linked cell.
#pragma once

#include "model/records.h"

struct win_rec;

// The texts the link box offers besides the schedules and targets.
extern const char XWL_BY_INDIVIDUAL[];   // "-- by individual --"
extern const char XWL_ENTIRE_SCHEDULE[]; // "-- Entire schedule --"
extern const char XWL_SELECT[];          // "-- Select --"

// Both the other schedule and the target are set.
int xwl_is_set(const xwl_link_rec *x);
// A link is given and either text is set.
int xwl_has_text(const xwl_link_rec *x);
// The other schedule is exactly "-- by individual --".
int xwl_is_by_individual(const xwl_link_rec *x);
// The person's link is an alter ego (kind 'E') with both texts set.
int has_alter_ego_link(const staff_rec *s);
// Whether the link applies on day number jd: not on a day the record's own
// day array holds someone while only unstaffed days are linked; otherwise
// when there is no stop day or the day is before it.
int staff_link_ok(const xwl_link_rec *x, const obj_rec *owner, int jd);
// xwl_is_set and staff_link_ok, for a service, line or clinic.
int staff_link_active(const service_rec *s, int jd);
// The link marker: two circle outlines (radius 2 when small, else 4) about
// (x, y), and a hover region with "Staffing link to:  %s / %s" on the
// window (the main window when null).
void draw_xwl_mark(int x, int y, int small, const xwl_link_rec *x_link, win_rec *window);
