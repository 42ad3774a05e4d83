// The fill engine's score of a candidate. See fill_score.h.
#include "tally/fill_score.h"

#include "model/records.h"

// not built yet: the autoscheduler's scoring (time between tasks, even
// weekdays, runs, targets and their weights) is not in the program; until
// it is, a candidate scores its count in the tally column being evened
// out, so every slot of the giver fits the receiver alike.
int fill_score(const staff_rec *p, const service_rec *line, int index, int column) {
    (void)line;
    (void)index;
    if (!p || column < 1 || column > TALLY_COLS) return 0;
    return p->tally.cols[column];
}
