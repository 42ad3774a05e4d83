// Sequence rules: the most and fewest days in a row a person may work the
// lines a rule names, read from the rule in sequence mode, and the run test
// of one day against them.
#pragma once

#include <cstdint>

struct staff_rec;

enum { SEQ_MAX_LINES = 40 };

// Filled by the sequence mode: the lines of each limit (ids, 0-ended) and
// the weekday bits of the limit's Day of week condition (bit 0 Sunday;
// 0 every day).
extern int16_t seq_most_lines[SEQ_MAX_LINES + 1];
extern int16_t seq_fewest_lines[SEQ_MAX_LINES + 1];
extern uint8_t seq_weekday_bits;
// The signed run length found by the last run test, and the limit it broke.
extern int seq_break;
extern int seq_broken_limit;
// While set, the tested day counts as worked (the day-after auto-assignment)
// and the fewest limit is ignored.
extern uint8_t seq_assume_worked;

// The larger of the person's most and fewest limits for the line (-1 any),
// 0 when neither is 2 or more; leaves both limits and their lines.
int seq_rule_limits(int jd, int rule_id, staff_rec *s, int line_id);
// How many days either side of an edit a repaint must take in so that the
// sequence marks of the days around it follow: the largest limit of the
// Sequence rules of the person (by id) and of the person in the cursor cell,
// read for the line (by id, -1 any line) on the cursor column's day; 0 when
// neither has one or no line is given.
int seq_rule_margin(int person_id, int line_id);
// Widens a repaint's columns c1 to c2 by that margin, within the page's
// columns (0 to page_col_count).
void widen_by_seq_margin(int *c1, int *c2, int person_id, int line_id);
// The person's limit for the line on a day (a day number) when the person
// has a Sequence rule, else 0.
int seq_person_limit(staff_rec *s, int jd, int line_id);
// 0 when the day keeps the person's runs within the rule's limits; a run
// length when a run is too long, minus the length when one is too short.
int seq_run_check(int index, int rule_id, staff_rec *s, int line_id);
// The run test on the given lines (0-ended ids): mode 0 most, 1 fewest.
int seq_run_test(int index, const staff_rec *s, const int16_t *lines, int limit, int mode);
