// Split shifts: days on which a line's shift is shared between holders,
// and the questions asked of a split day (the line's SPID, SPTM, TWSI and
// TWTM arrays; rules/split_shift.h edits them).
#pragma once

struct service_rec;

// Whether the line's shift is split on a day index.
int split_day_of(const service_rec *line, int index);
// The takeover time of a split day (0-95), -1 when the day is not split.
int split_time_of(const service_rec *line, int index);
// The third person's id when the day is split three ways, else 0.
int split_third_id(const service_rec *line, int index);
// 1 when the person is the day's partner, 2 the third person, else 0.
int split_role_of(const service_rec *line, int index, int staff_id);
// The takeover time in the order of the shift: + 96 when it lies on the
// next day of an overnight shift.
int split_time_ordered(const service_rec *line, int index, int t);
// The part's times on a split day: part 0 (the first person) sets *end to
// the takeover; part 1 (the partner) sets *start to it and, in a three-way
// split, *end to the second takeover; part 2 sets *start to the second
// takeover. Returns 2 when an end was set, 1 when only a start, 0 for a day
// that is not split.
int split_times(const service_rec *line, int index, int part, int *start, int *end);
