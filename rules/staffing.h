// Who may work a shift line, and on which days a line is staffed at all.
//
// can_work_shift is the one eligibility test every caller asks (the
// autoscheduler, availability, the day-after rules, request entry, the
// views): a line's Staff-by rule or its allowed staff types, its Coverage
// rule, its weekdays and holidays, the person's sites and the lines the
// person never works. Id lists are fixed arrays of 16-bit ids ended by 0;
// an empty list means "all", a list beginning with -1 means "none".
#pragma once

#include <cstdint>

#include "model/records.h"

// 1 when id is 0, the list is empty, or id stands among the first max
// entries before the terminator; else 0 (a list beginning with -1 is not
// empty and holds no real id, so it matches nothing).
int id_in_list(int id, const int16_t *list, int max);
// 0 when max is 0, else id_in_list.
int id_listed(int id, const int16_t *list, int max);
// The index of id in the 0-ended list, -1 when absent.
int id_list_index(int id, const int16_t *list);

// 1 when the person may work the line on day number jd; jd 0 asks whether
// the person may work it on some day of the current page. 0 for a null
// person or line.
int can_work_shift(staff_rec *s, service_rec *line, int jd);
// 1 when the line is staffed on day number jd: its active dates, its
// Coverage rule (outside the person view), else its weekdays and holidays.
int shift_staffed_on_day(service_rec *line, int jd);
// 1 when the weekday mask is 0 or 127 or holds the day's weekday; holidays
// are not considered.
int shift_on_weekday(const service_rec *line, int jd);
// The requirement of one staff type in row 0 (normal), 1 (minimum) or
// 2 (night); row 0 takes the block's own row when it has one. On shift
// pages the sum of the row's positive counts, whatever the type.
int staff_req_count(const service_rec *line, int skill_id, int row, int block);
// The line's staffing caption: "Coverage rule: %s" with its Coverage rule,
// else "Staffed %s ..." with the days it is staffed. Returns its length.
int coverage_rule_caption(const service_rec *line, char *out, int size);
