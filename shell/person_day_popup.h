// The right-click menu of a day of one person's page: request decisions,
// quick notes, hire and quit days, extra pay, repeating the day's value and
// the away service's display options.
#pragma once

struct pop_list;
struct staff_rec;

// The latest day index (1..1164) on which the person is assigned on any
// line or holds a granted away service in their own days; 0 when none, or
// when limit is non-zero and that day lies fewer than limit days before
// today (or after it). end is passed as 1165.
int last_assignment_index(int end, const staff_rec *person, int limit);

int person_day_build(pop_list *l);
void person_day_act(pop_list *l, int letter);
// The menu of the cursor day of the person's page (a note mark opens the
// note menu instead, a row heading of people the name menu). Returns 0.
int person_day_popup();
