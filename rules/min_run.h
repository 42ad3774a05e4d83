// The minimum-run fill of Sequence rules: after a person is put on a line,
// a run shorter than the rule's fewest limit is extended over the days
// after it and then before it, as far as availability, the day-after rules
// and the most limit allow.
#pragma once

struct service_rec;
struct staff_rec;

// Fills the person's run through the day index on the line (the current
// row's line for fill_min_run) up to the fewest limit of the person's
// Sequence rule: the tested day first, then forward from the run's end
// and backward from its start on the line, then on the rule's other
// fewest-limit lines the person can work. A day is taken when it is empty
// (or the person's), the line is staffed, the person may work and no
// day-after link breaks; a day that would make a run too long is given
// back and ends that direction. The fill is one undo step. Returns the
// number of days added; 0 while refreshes are held, for a person without
// a Sequence rule or a line the fewest limit does not name.
// The run answer of a day the line is not staffed on.
enum { RUN_NOT_STAFFED = 99 };

// Puts the person on the line on a day of a run fill: a line not staffed
// that day gets nothing and answers RUN_NOT_STAFFED. Otherwise the person's
// id is written into the line's day array and, when the line has a row on
// the current page, the row's cell assignment runs for it (its day-after
// partners follow) with the person's Sequence rule off meanwhile, so that
// no second fill starts; the current row is kept. Returns 0, and -1 for no
// person, no day array or a day index outside 1..1164.
int assign_run_day(staff_rec *s, service_rec *line, int index);
int fill_min_run_on(staff_rec *s, service_rec *line, int index, int repaint);
int fill_min_run(staff_rec *s, int index, int repaint);
// check_day_after_quiet for the person on the line on the day index; with
// the Pattern fill call option on and a Sequence rule for the person, the
// assignment is first made for the test through cell assignment and every
// line's days within 28 days either side are put back afterwards.
int check_day_after_saved(int staff_id, service_rec *line, int index);
