// Call and shift patterns: where a day falls in a pattern's cycle, how a
// holiday moves a slot, and which pattern a row follows.
//
// A pattern is a cycle of 1 to 63 days whose positions carry a worker
// number (slot code). Position 0 falls on its begin day, or, for a pattern
// that begins on the 1st, on the 1st of every month. A call line links a
// pattern through its call type (200 + pattern id); a shift line of a block
// schedule through SHPA (the plain id).
#pragma once

struct obj_rec;
struct pattern_rec;
struct service_rec;

enum { PATTERN_CALL_BASE = 200 };

// The pattern the patterns box shows (0 none); the file keeps it (CPID).
extern int cur_pattern_id;

// The begin day of the pattern for a day: its begin day, or the 1st of the
// day's month for a pattern that begins on the 1st.
int pattern_begin_for(const pattern_rec *p, int jd);
// The position 0 .. length - 1 of a day in the pattern's cycle.
int pattern_day_index(const pattern_rec *p, int jd);
// The day offset whose worker takes a Monday or Friday holiday (weekday 1
// or 5) on a day index: rule 1 -1 / +1, rule 2 -3 / +3; 0 otherwise.
int pattern_holiday_code(const pattern_rec *p, int index, int weekday);
// The id of the pattern linked to a row (0 none). With flag set, the page
// type decides which link is read; with a rule argument and a Pattern-apply
// rule on the row, the rule picks the pattern for the person on that day.
int row_pattern_id(const service_rec *row, int flag, int rule_arg, int staff_id = 0, int jd = 0);

// The pattern of the row last asked about when it leaves some day of its
// cycle unstaffed (slot code 17), else null; the painters read it.
extern pattern_rec *holiday_pattern;
// Sets holiday_pattern for a row: only a line of a call or shift page
// (the person view off) whose linked pattern holds slot code 17.
void find_holiday_pattern(const obj_rec *row);
// 1 when the pattern's slot for the day is the unstaffed code 17.
int pattern_unstaffed_on(const pattern_rec *p, int jd);
