// Line groups of the by-service tallies and the statistics rows. Neither
// is built yet: nothing is grouped and no statistics row is kept, so the
// page painter's calls change nothing.
#include "tally/line_groups.h"

int group_tally_lines(int) {
    return 0;
}

int compute_line_stats(int) {
    return 0;
}
