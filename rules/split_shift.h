// Split shifts: a line's day shared by the person assigned (from the
// shift's start to a takeover time), a partner (from then to the end) and,
// in a three-way split, a third person from a second takeover time.
//
// Four per-day arrays of the line hold the split: the partner's staff id
// (SPID), the takeover time in quarter hours 0-95 (SPTM), the third
// person (TWSI) and the second takeover time (TWTM). A takeover earlier
// than the start of an overnight shift lies on the next day.
#pragma once

#include "model/records.h"
#include "model/split_days.h"
#include "model/times.h" // format_time_range, shift_time_text

// The questions asked of a day's split (split_time_of, split_third_id,
// split_role_of, split_time_ordered, split_times) are the record's
// (model/split_days.h).
// After reading: clears the split of every day without a first person or
// whose partner names no person.
void drop_unknown_splits(service_rec *line);

// The span of a line in block schedules from its duty hours, for lines
// without hours of their own on the day: a line of a shift service keeps
// the day's times; a call service's line starts at its start and runs the
// weekday or weekend duty hours (a late weekend start of a long weekend
// duty moves to the end of the weekday duty, or to the service's start).
// Ends are taken modulo 96. Returns 1, 0 for no line or a bad day index.
int call_line_span(const service_rec *line, int index, int *start, int *end);
// The range a takeover may take on the day (quarter hours): for the first
// takeover from the shift's start to the second takeover of a three-way
// split, else to the shift's end; for the second from the first takeover to
// the end. *real_end is the shift's own end. Returns 2 for an overnight
// span (start not before end), 1 otherwise, 0 for no line.
int split_part_span(const service_rec *line, int index, int second, int *start, int *end, int *real_end);

// The takeover proposed for a day not yet split: the middle of the span.
int split_proposed_time(const service_rec *line, int index, int second);
// Makes staff_id the day's partner (third: the third person of a three-way
// split, which needs a split day): an existing split keeps its takeover
// time, a new one takes the proposed time; staff_id 0 removes the partner
// (and with it the whole split) or the third person. The arrays are made
// when missing. A counted change without an undo step. Returns 1, 0 when
// nothing was to remove, -1 for a day without a first person.
int split_set_person(service_rec *line, int index, int staff_id, int third);
// Sets the takeover time (second: the second takeover) within its span.
// Returns 1 when it changed, 0 when it stood, -1 for a day not so split.
int split_set_time(service_rec *line, int index, int t, int second);
// Swaps the first person and the partner (third: the partner and the third
// person). Returns 1, -1 for a day not so split.
int split_swap(service_rec *line, int index, int third);
// The hover text of a split cell: "Split shift: \r" (or "Three-way split")
// and a line per part "start - end: name". Returns its length, 0 for a day
// that is not split.
int split_tip_text(const service_rec *line, int index, char *out, int size);

// 1 on call or shift pages or in the person view when the line's day is split.
int is_split_cell(const service_rec *line, int index);
// The partner of a split day by day number, null otherwise and while a
// weekday-masked view is shown or off call and shift pages and the person
// view. split_third_on: the third person of a three-way split.
staff_rec *split_partner_on(const service_rec *line, int jd);
staff_rec *split_third_on(const service_rec *line, int jd);
// For the schedule reader: the cell's person (the third person of a
// three-way split, else the day value) and the partner; a partner equal to
// the day value is removed. Returns 0 for a bad day index.
int split_cell_read(service_rec *line, int index, int *person, int *partner);
// The person of the part the split box edits: the third person of a
// three-way split while the box edits the third part (split_edit_third),
// else the partner; null as split_partner_on answers.
staff_rec *split_part_person(const service_rec *line, int jd);
// format_time_range and shift_time_text are the times' (model/times.h).
