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
// After reading: clears the split of every day without a first person or
// whose partner names no person.
void drop_unknown_splits(service_rec *line);
