// The shift lines one person may take: the rows of the person view's
// "Select by shift" mode, the InfoBox list of the person view and the
// lines a web request by shift is converted against.
#pragma once

#include "model/records.h"

enum { STAFF_LINES_MAX = 800, LINE_SITES_MAX = 40 };

// The lines of the person that run in the current page's days: the person
// can work the line on some day, its COND value is at most 1, and it has a
// weekday mask, a holidays flag or a Coverage rule; with a site (and more
// than one site in use) only lines of services at that site; in the person
// view while requests by shift are offered only lines staff may ask off
// (REQA). With out (room for STAFF_LINES_MAX + 1) the lines are stored
// null-ended. Returns their number.
int list_staff_lines(staff_rec *s, service_rec **out, int site);
// The number of distinct site ids (0 to 39) among a null-ended list of
// services.
int count_line_sites(service_rec *const *lines);
