// Cross cover: rotations that give (direction "To") or receive ("From")
// cross-cover staff, and the groups of several rotations a person may
// cover at once. In block schedules a person's cross-cover value is 0, a
// rotation id (1-9999) or 10000 + a group's record id; in call schedules
// the same group records, by their plain ids, serve as groups of shift
// lines named in requests.
#pragma once

#include <cstdint>

#include "model/records.h"

enum { XC_NONE = 0, XC_TO = 1, XC_FROM = 2 };
enum { XC_GROUP_BASE = 10000, XC_GROUP_MAX = 119, JOIN_MAX = 80 };

// The id a group is known by in values: record id + 10000 in block
// schedules, the record id in call schedules.
int xcov_group_value(const xcov_rec *g);
// The group a value > 10000 names (block schedules), or null.
xcov_rec *xcov_group_of(int value);
// Writes id (1-9999) or a group's members into out from index on (at most
// max entries in all); returns the new index. 0, 10000 and negative ids
// add nothing.
int expand_group(int id, int16_t *out, int index, int max);
// For ids up to 10000 whether id equals key; above, whether key is a member.
int id_in_group(int id, int key);
// Whether key equals id, or id (above 9999) names a group holding key.
int id_in_group_list(int id, int key);
// Appends id unless present; returns the new count.
int add_unique(int16_t *list, int count, int id, int max);
// The group whose members are exactly the ids (in any order), made when
// none exists. Counts above 119 are cut to 119. Returns its value (see
// xcov_group_value), 0 when it cannot be made.
int find_or_make_group(const int16_t *ids, int count);
// The records' names joined: "," between, then " &" (mode 0), " &&" (other
// modes) or " or" (mode -1) before the last; " ..." once 80 characters
// would be reached. Returns the length.
int join_names(int kind, const int16_t *ids, int count, char *out, int size, int mode);
// Sets a rotation's direction (0-2); 1 when it changed.
int set_xcover_mode(service_rec *rotation, int direction);

// A person's cross-cover value at a block (block view) or day index: the
// block's value, or its second half's when a half is asked and the block is
// split; in day views the day's value.
int xc_value_of(const staff_rec *s, int index, int half);
// The person's ordinary assignment there (the second half's service when a
// half is asked and the block is split in halves).
int main_value_of(const staff_rec *s, int index, int half);
// The rotations a rotation's cross cover involves for the row person at the
// index: for a "To" rotation those in the person's cross-cover value; for a
// "From" rotation the ordinary assignments (each once) of every person of
// the page's staff type whose cross-cover value includes it. Returns the
// count (at most max).
int xcover_services(int16_t *out, int max, const service_rec *rotation, const staff_rec *row_person,
                    int index, int half);
