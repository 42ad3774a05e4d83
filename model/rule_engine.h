// The rule engine: evaluating a rule's condition chain for one day into one
// yes/no byte per staff id, and the per-person result cache.
//
// A chain is cut into runs by its "+" and "-" operators; the runs combine
// strictly left to right without precedence: P Q + R - S is ((P and Q) or R)
// minus S. "(" ... ")" groups are evaluated first into their own bitmap;
// "if" before a group passes everybody or nobody by whether anybody passes
// the group, "not" turns that round (and, followed by no group, turns the
// whole answer round the same all-or-nothing way). One run of conditions is
// evaluated by eval_conds (model/rule_conds.cpp).
//
// eval_rule is the one question callers ask; it answers from the person's
// cache when it can. The cache is keyed on the first visible day of the
// current page and is emptied whenever assignments change (the generation
// counter assign_change_count) or reset_rule_caches is called.
#pragma once

#include <cstdint>

#include "model/cond_node.h"
#include "model/records.h"

// Staff ids the engine handles: 0 to MAX_LID - 1. A larger id never passes.
enum { MAX_LID = 2400 };

// The four evaluation modes.
enum eval_mode_code {
    EM_PLAIN = 0,   // yes/no
    EM_SEQ = 1,     // sequence limits (seq_rule_limits)
    EM_COUNT = 2,   // counted values (target_rule_value)
    EM_PATTERN = 3, // pattern choice (pattern_by_rule)
};

// The rule types.
enum rule_type_code {
    RT_REPORT = 0,
    RT_STAFFBY = 1,
    RT_ADDON = 2,
    RT_CANCEL_CLINICS = 3,
    RT_COVERAGE = 4,
    RT_TARGET = 5,
    RT_PAGING = 6,
    RT_WHOS_ON = 7,
    RT_CANCOVER = 8,
    RT_RECIPIENTS = 9,
    RT_SEQUENCE = 10,
    RT_STAFFING_LEVEL = 11,
    RT_PATTERN_APPLY = 12,
    RT_ADD_CLINIC = 13,
    RT_CONTACT_VIA = 14,
    RT_AUTOSCHED_ORDER = 15,
    RT_MAX_AWAY = 16,
    RULE_TYPES = 17,
};
// The type texts as the Rule Writer lists them, by type.
extern const char *const rule_type_names[RULE_TYPES];

// ---- The result cache of one person ----

enum { RULE_CACHE_RULES = 32, RULE_CACHE_SLOTS = 100 };

struct rule_cache_rec {
    int32_t base;                                        // day offset of the first visible day, minus one
    uint8_t count;                                       // entries in use
    int16_t rule_ids[RULE_CACHE_RULES];                  //
    uint8_t variants[RULE_CACHE_RULES];                  //
    uint8_t answers[RULE_CACHE_RULES][RULE_CACHE_SLOTS]; // answer + 1, 0 none; slot 0 the day-less answer
    int16_t values[RULE_CACHE_RULES][RULE_CACHE_SLOTS];  // seq_limit_most, bit 14 the run-limit flag
    int32_t extra[RULE_CACHE_RULES][RULE_CACHE_SLOTS];   // callers' words for the slot just looked up
    int32_t assign_gen;                                  // assign_change_count it was filled at
    int32_t reset_gen;                                   // rule_cache_gen it was filled at
};

// ---- Interpreter state ----

extern rule_rec *cur_rule;        // the rule being run (and the Rule Writer's current rule)
extern cond_node *cur_cond;       // the condition being evaluated (and the Rule Writer's)
extern int eval_mode;             // eval_mode_code
extern int seq_limit_most;        // sequence: most days in a row; count: the counted sum
extern int seq_limit_fewest;      // sequence: fewest days in a row
extern uint8_t run_limit_flag;    // count mode: Call / Shift conditions met; kept by the cache
extern char cur_op;               // the operator character of the run being evaluated ('+' or '-')
extern int eval_line;             // sequence and count modes: the line asked about, -1 any
extern int staffby_line;          // a Staff-by rule evaluated for this line, which others share (0 none)
extern cond_node *only_cond;      // when set, run_rule evaluates this one condition (Staff-by staff types)
extern uint8_t rule_variant;      // cache variant: the assignment line of a service row, else 0
extern int rule_cache_off;        // while set nothing is cached
extern int rule_cache_gen;        // advanced by reset_rule_caches
extern int rule_cache_status;     // after rule_result_cache: 1 stored, 2 found, 0 neither
extern int32_t *rule_cache_extra; // the extra word of the slot just looked up, or null
extern int add_clinic_mode;       // an Add-clinic evaluation: the session + 1, else 0
extern int eval_bound;            // staff ids of the evaluation in progress: 0 to eval_bound - 1

// The state eval_rule saves around a nested evaluation.
struct rule_eval_state {
    staff_rec *single; // the one person being evaluated, or null
    int depth;         // depth of eval_cond_list
    int rule_id;       // the rule being run
    int clinic_mask;
    rule_rec *rule;
    cond_node *cond;
    int bound;
    int single_flag;
    uint8_t single_mark;
};
extern rule_eval_state eval_state;

// ---- Evaluation ----

// 1 when the person satisfies the rule on the day (day number; 0 for no
// day), else 0; 0 for a null person or a person with id 0. Cached.
int eval_rule(int jd, int rule_id, staff_rec *s);
// The same answer; the entry of cell assignment and the day-after rules.
int rule_hits(int jd, int rule_id, staff_rec *s);
// Runs the rule for everybody: each person's answer goes to the person's
// scratch pass byte (mark) and rule_hit. Returns the number who pass (0
// when a single person was evaluated).
int eval_rule_staff(int jd, int rule_id);
// 1 when nobody satisfies the rule on the day.
int rule_matches_none(int jd, int rule_id);
// Runs the rule whose id is in eval_state.rule_id over all staff (or the
// single person); nothing while a requests packet is merged.
void run_rule(int jd);
// Evaluates a chain (up to, not including, end) into out (one byte per
// staff id below eval_bound). Returns the number of ids that pass.
int eval_cond_list(cond_node *first, uint8_t *out, int jd, cond_node *end = nullptr);
// Every byte 1 when any is set; then with not_flag every byte 1 when none
// was set and 0 otherwise.
void group_all_or_none(uint8_t *v, int n, int not_flag);
// With answer -1: the stored answer (0 or 1), or -1 when there is none or
// the day cannot be cached. With an answer: stores it and returns 0.
int rule_result_cache(int rule_id, staff_rec *s, int jd, int answer);
// Marks every person's cache stale (call and shift schedules).
void reset_rule_caches();
// The staff-id bound: the largest staff id plus one, at most MAX_LID.
int staff_id_bound();
// Evaluates the Rule Writer's current rule for today (or the cursor column's
// day): with flag set into each person's selected byte, else logged.
void logic_stafflt(int flag);

// ---- Lookups ----

rule_rec *find_rule(int rule_id);
// 1 when the condition chooses the id.
int cond_lists_id(const cond_node *c, int id);
// The first chosen entry among choices 1 to n, -1 when none.
int first_choice(const cond_node *c, int n);
int rule_has_real_cond(const rule_rec *r);
int rule_has_cond_kind(int rule_id, int chosen_kind);
int rule_is_weekdays_only(int rule_id);
// After renumbering: staff (1) and staff types (4) ids old to new; lines (7)
// through each line's former id.
void rule_ids_replace(int kind, int old_id, int new_id);
