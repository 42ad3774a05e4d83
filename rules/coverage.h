// Coverage rows: a line of timing kind 124 stands for a need of a site
// (its id in the row's service slot) that staff beyond the site's own lines
// must cover. For a day the row is covered, partly covered or not covered
// by the people at work on the other lines who may work at that site.
#pragma once

#include <cstdint>

#include "model/records.h"

enum { COVERAGE_ROW = 124 };
enum coverage_state { CV_NONE = 0, CV_COVERED = 1, CV_UNCOVERED = 2, CV_PARTLY = 3 };

// The coverage state of the row on the day index (CV_NONE for a line that
// is not a coverage row).
int coverage_state_of(const service_rec *row, int index);
// The dot colour of a state: 0, 9 covered, 12 not covered, 46 partly.
int coverage_state_color(int state);

// One run of a coverage bar: quarter-hour slots start..end (past 96 on the
// next day), covered or not, its colour and hover text.
struct coverage_run_rec {
    int start, end;
    uint8_t covered;
    uint8_t color;
    char tip[64]; // "%scovered, %s-%s"
};
// The runs of covered and uncovered slots of the row's span on the day
// index, in order (at most max). Returns their number, 0 for a line that is
// not a coverage row.
int coverage_bar(const service_rec *row, int index, coverage_run_rec *runs, int max);

// One dot of a day heading: a coverage row's state that day as stored.
struct coverage_dot_rec {
    const service_rec *row;
    uint8_t state;
    uint8_t color;
    char tip[NAME_SIZE + 24]; // "%s:  %s"
};
// The dots of a day heading, one per coverage row in line order (at most
// max), from the states the rows' day arrays hold. Returns their number.
int coverage_dots(int index, coverage_dot_rec *dots, int max);
// Stores every day's coverage state of the current page in the coverage
// rows' day arrays (made when missing). Returns the number of coverage rows.
int link_coverage_rows();
