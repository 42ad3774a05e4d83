// The weekly duty-hour tally of residents.
//
// On the duty-hour report each person's week w (from 1) of the report
// window (duty_week_first on, rules/duty_hours.h) is kept in the person's
// per-column arrays, where duty_weeks_from reads it and duty_rules_broken
// judges it: tally.cols[w] the hours in whole hours, xc_block_svc2[w] the
// call nights, xc_block_split[w] the days off (the element after the last
// week holds 4 as an end mark), block_split[w] the weekdays (bit 0 Sunday)
// with a duty period over 30 hours, block_svc2[w] the weekdays begun less
// than 10 hours after the previous duty ended past midnight, and the
// weekdays worked after a call (the rest check of rules/duty_hours.h).
#pragma once

struct staff_rec;

// Counts the person's duty weeks over day indexes first to last, the days
// a week before and after included for the periods that cross the edges.
// Returns the number of weeks written.
int tally_duty_hours(staff_rec *p, int first, int last);
