// Coverage rows: a line of timing kind 124 stands for a need of a site
// (its id in the row's service slot) that staff beyond the site's own lines
// must cover. For a day the row is covered, partly covered or not covered
// by the people at work on the other lines who may work at that site.
#pragma once

#include "model/records.h"

enum { COVERAGE_ROW = 124 };
enum coverage_state { CV_NONE = 0, CV_COVERED = 1, CV_UNCOVERED = 2, CV_PARTLY = 3 };

// The coverage state of the row on the day index (CV_NONE for a line that
// is not a coverage row).
int coverage_state_of(const service_rec *row, int index);
