// The grouping of combined services' lines for the by-service tallies, and
// the statistics rows the page painter finishes after a paint.
#pragma once

// Groups the lines of combined services for the by-service tallies; 0.
int group_tally_lines(int mode);
// Finishes the statistics rows after a paint; 0.
int compute_line_stats(int mode);
