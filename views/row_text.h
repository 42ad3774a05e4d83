// Display texts of row records for headings, and the line routines the
// heading and cell painters share.
#pragma once

#include "model/times.h" // row_display_text

struct obj_rec;
struct service_rec;

// What line_day_check found last (read by the painters): its result, whether
// the line's staffing decided it, and the weekday, rule, staffing-link and
// holiday-kind flags.
extern unsigned char line_day_result, line_day_flag;
extern unsigned char line_day_weekday, line_day_rule, line_day_link, line_day_holiday;

// row_display_text, a row's display text, is the times' (model/times.h).
// A line heading's hours: those of the usual-hours day that
// default_hours_day_in_view finds among the days in view (in the calendar,
// the days around day index index), else the line's own; the code shown is
// kept in the line's shown_custom_code. Returns the length.
int line_hours_text(service_rec *line, char *out, int size, int index);
// The day index of the line's usual-hours entry in view: the first (the
// last with last set); an empty day resets the search, and one past the
// middle of the view ends it with 0. 0 without custom hours.
int default_hours_day_in_view(const service_rec *line, int last);
// From day index i, the last day of the run of filled days that carry no
// other usual hours than day i's, moved back to its last usual-hours entry.
int custom_time_run(const service_rec *line, int i);
// 1 when the line's usual hours are the same over the days in view (with a
// margin of 45 days, 14 in the calendar with shift hours shown); cached per
// view. A line whose hours are not uniform has its empty days in view
// filled with its own hours as usual hours.
int default_hours_uniform(service_rec *line);
// Whether the line works on day number day (index its day index for the
// holiday lookup): 0 when it does, else the reason's result; with force an
// undecided day counts as worked. Sets the line_day_ flags.
int line_day_check(const service_rec *line, int day, int index, int force);
// A custom hours code: ((end + 1) << 8) | (start + 1), flag marking usual hours.
int pack_time_code(int start, int end, int flag);

// A combined line's hover text: the people its member lines hold on the
// day of column c (page row r), "line: person" a line, kept in
// linked_rows_result and registered as the cell's hover region. Returns
// how many people it named; 0 clears the result.
enum { HOVER_TEXT_SIZE = 256 };
extern char linked_rows_result[HOVER_TEXT_SIZE];
int linked_rows_tip(int c, int r, service_rec *line);
