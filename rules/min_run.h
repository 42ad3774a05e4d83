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
int fill_min_run_on(staff_rec *s, service_rec *line, int index, int repaint);
int fill_min_run(staff_rec *s, int index, int repaint);
