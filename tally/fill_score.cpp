// The fill engine's score of a candidate. See fill_score.h.
#include "tally/fill_score.h"

#include "tally/fill.h"

// The candidate's weighted score for the line's day, as the autoscheduler
// weighs it (time between tasks, even weekdays, runs, the held workload
// and targets); the tally column does not change the score.
int fill_score(const staff_rec *p, const service_rec *line, int index, int column) {
    (void)column;
    return fill_candidate_score((staff_rec *)p, (service_rec *)line, index);
}
