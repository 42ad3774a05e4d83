// The duty-hour markers of the statistics view: the week cells of a
// person's duty-hour report show which of the five duty rules the four
// weeks from that week on break.
#pragma once

#include "model/rect.h"

struct staff_rec;

// Checks the person's four weeks from report week `week` (1-based) on and,
// for every rule that fires, draws its marker in the cell and registers its
// hover text; the cell is shaded (inset by one pixel) in the rule's colour
// when that rule is the one the report shows (duty_report_rule). Returns
// the rules that fired, one bit per duty_rule_code; 0 for no person or a
// week before 1.
int duty_hour_flags(const staff_rec *s, int week, const rect_rec *cell);
