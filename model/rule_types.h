// Rule types and their readers: where each type of rule is attached (a
// shift line's slot, a person's slot, the first rule of its type) and what
// the callers get back from it.
//
// A slot is a 16-bit rule id; it counts only while it names an existing
// rule of its type.
#pragma once

#include <cstdint>

#include "model/records.h"

// The slot of the Rule Writer's current rule type (logic_rule_type) in a
// line (types 1, 4, 7, 8, 11, 12, 14) or a person (5, 10), else null.
int16_t *rule_slot_of(obj_rec *record);
// Writes the slot: an id it already holds clears it; a Staff-by rule also
// clears the line's anyone-can-staff byte; the record's selected byte
// becomes 1 when the slot is set. A negative id only returns the slot.
// Returns the slot's value afterwards.
int set_rule_slot(obj_rec *record, int rule_id);
// The rule a slot names when it exists and is of the type, else null.
rule_rec *slot_rule(int rule_id, int type);

// ---- Shift-line readers ----

int staffby_rule_active(const service_rec *line);
int staffby_rule_check(const service_rec *line);
// 1 when the line's Staff-by rule holds a Staff types condition; that
// condition is then what the next run_rule evaluates alone.
int staffby_rule_rec(const service_rec *line);
// eval_rule for the person; when more lines use the rule, Call / Shift
// conditions without offset and span ignore the calling line.
int eval_staffby_rule(int jd, int rule_id, staff_rec *s, const service_rec *line);
int has_cancover_rule(const service_rec *line, int flag);
int coverage_rule_of(const service_rec *line);
int pattern_rule_of(const service_rec *line);

// ---- Person readers ----

// The value the Target rule gives the person for the line (-1 any), scaled
// by the person's fill share when the people sharing the rule have
// different shares; -1 when none applies.
int target_rule_value(int jd, int rule_id, staff_rec *s, int line_id);
// The pattern the Pattern-apply rule gives the person, else the default.
int pattern_by_rule(int jd, int rule_id, int staff_id, int default_pattern);

// ---- Whole-rule readers ----

// 1 when the rule holds a condition that is neither an operator nor a
// Call / Shift condition (the answer is also left in rule_has_conds_flag).
int rule_has_conditions(int rule_id);
extern uint8_t rule_has_conds_flag;
// Block schedules: the first Cancel clinics rule when it has a real
// condition, else null.
rule_rec *cancel_clinics_rule();
// The first Autoschedule order rule: given a line, its id when a Call /
// Shift condition chooses the line, else 0; given none (0), its id when it
// has a Call / Shift condition, minus its id when not; 0 without the rule.
int autosched_order_rule(int line_id);
// Runs an Add-clinic rule for one person, session (0 AM, 1 PM, 2 Eve) and
// day index; a clinic the rule adds goes into values[index]. Returns
// whether the person satisfies the rule.
int eval_add_clinic_rule(staff_rec *s, int16_t *values, int session, int index, rule_rec *r);
