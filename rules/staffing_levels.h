// Daily staffing level rules: the levels of a line per time slot and day,
// with weekday overrides, and the counts of people (or hours) per level.
#pragma once

#include <cstdint>

struct cond_node;

enum { MAX_LEVELS = 12, LEVEL_WHOLE_DAY = 96 };

struct staffing_level_rec {
    int slot;         // quarter hour of a half-hour slot, or 96 the whole day
    int value;        // the level
    cond_node *chain; // Day of week (or Call / Shift) conditions, linked through slot_link
    int count;        // the count found for the current day
    int current;      // the slot's value on the day last asked (eval_slot_chain)
};

extern staffing_level_rec levels[MAX_LEVELS];
extern int level_count;
// 12 counts per visible column of the current page, from level_first_jd.
extern int8_t *level_table;
extern int level_columns, level_first_jd;

// Builds the levels of the rule and its table for the visible columns of
// the current page. 0 when the rule does not exist.
int eval_staffing_level_rule(int rule_id);
// The count (or hours) for the current slot on the day; with levels built
// and no current slot, the counts of every level and the first's count.
int staffing_level_count(int jd, int rule_id);
// The level value of the slot on the day, -1 when no level applies.
int eval_slot_chain(int jd, int slot);
int slot_chain_true(int jd, int slot);
