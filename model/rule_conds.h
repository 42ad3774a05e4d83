// Rule conditions: one run of a chain (the conditions between two "+" or
// "-" operators) narrowed condition by condition on the evaluated day.
//
// Every condition of a run narrows the set of people who pass; a condition
// that fails everybody, and a calendar condition whose day does not match,
// stops the run (the rest is not evaluated). Some conditions do not filter:
// Pattern, Time of day, Contact via, Special Day, and Call / Shift in the
// sequence and count modes, where it carries a limit or a value instead.
#pragma once

#include <cstdint>

struct cond_node;
struct staff_rec;

// Evaluates one run (first up to, not including, end) for the day into out,
// one byte per staff id below eval_bound. op is the operator that stands
// before the run (0, OP_OR or OP_MINUS): the sequence mode reads the run's
// Call / Shift value as the most limit after "-" or none, the fewest after
// "+". Returns the number who pass.
int eval_conds(cond_node *first, uint8_t *out, int jd, cond_node *end = nullptr, int op = 0);
// Restricts runs to one person (null: everybody).
void eval_people_only(staff_rec *s);
// Chooses the block page whose blocks number the weeks of Week of month
// conditions when the chain has one in a block schedule (null otherwise).
void choose_week_page(const cond_node *first);
// The Rotation and clinic test of one person's day value.
int assigned_service_test(const cond_node *c, const staff_rec *s, int value, int index);
// Whether the person's days on the condition's services before the day reach
// the condition's value.
int rotation_prereq_test(const cond_node *c, const staff_rec *s, int index);
// Weekday availability of a person (0 none, 1 available, 2 unavailable).
int weekday_avail_code(const staff_rec *s, int weekday);
// Whether a line works at quarter hour t (96: the whole day).
int line_works_at(int t, int line_id);
// The line's shift length in quarter hours.
int line_shift_quarters(int line_id);

// The weekday mask of the run: Sunday to Saturday and the holiday entry.
extern uint8_t weekday_mask[8];
extern uint8_t weekday_mask_on;
// Daily staffing levels: the time slot being counted (-1 none, 96 the whole
// day), and whether a Time of day condition was met.
extern int level_slot;
extern uint8_t time_of_day_met;
// The Pattern condition last met (pattern mode).
extern cond_node *pattern_cond_met;
// Add-clinic evaluation: the clinic the rule adds, 0 none.
extern int clinic_to_add;
