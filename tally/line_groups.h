// The grouping of combined services' lines for the by-service tallies, and
// the statistics rows the page painter finishes after a paint.
#pragma once

struct service_rec;

// Numbers the lines of combined services (COTY on, COND not positive)
// within their service for the by-service tallies; returns the number of
// combined services.
int group_tally_lines(int mode);
// The line's place in its combined service (0 not grouped, 1 first, 2 on).
int tally_group_pos(const service_rec *line);
// The last step of a paint: finishes the statistics rows. No page keeps
// statistics rows of its own, so there is nothing to finish: 0.
int compute_line_stats(int mode);
