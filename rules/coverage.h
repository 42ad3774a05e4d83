// Coverage rows: a line of timing kind 124 stands for a need of a site
// (its id in the row's service slot) that staff beyond the site's own lines
// must cover. For a day the row is covered, partly covered or not covered
// by the people at work on the other lines who may work at that site.
#pragma once

#include <cstdint>

#include "model/rect.h"
#include "model/records.h"

enum { COVERAGE_ROW = 124, COVERAGE_LINKS = 440 };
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
// Between hold_coverage_rows(1) and (0) (a paint pass), coverage_dots finds
// the coverage rows once and asks the lines again only after they changed.
// hold_coverage_rows(2) holds them for a pass on the layout of the pass
// before (nothing of the lines changed since): the rows it found stand.
void hold_coverage_rows(int on);
// Stores every day's coverage state of the current page in the coverage
// rows' day arrays (made when missing). Returns the number of coverage rows.
int link_coverage_rows();
// Works out the row's coverage of the day index and stores it in the row's
// day array (made when missing). Returns the state.
int store_coverage_state(service_rec *row, int index);

// Links every coverage row to its site (the site whose id stands in the
// row's service slot) and to that site's lines, and counts the rows linked
// to each site. Returns the number of rows linked.
int link_coverage_sites();
// The lines of a coverage row's site as last linked (those still there),
// at most 440 and null-ended, valid until the next call; null for a row
// not linked in this document.
service_rec *const *coverage_links(const service_rec *row);
// The number of coverage rows linked to the site.
int site_coverage_rows(const site_rec *site);

// ---- Painting (views/coverage_paint.cpp) ----

// The row's coverage of the day index: with r null, stored in the row's
// day array; else drawn into r: a dot in colour 9 when covered, 12 when
// not, and for a partly covered day a bar of runs of covered (9) and
// uncovered (12) slots, each with its hover text, framed in colour 7.
// Returns the state (CV_NONE for a line that is not a coverage row).
int coverage_text(service_rec *row, int index, const rect_rec *r);
// One dot per coverage row in a day heading, each in the colour of the
// row's stored state that day with the hover text "%s:  %s": they begin
// left of x by twice the dot size per row, centred on y, none past right.
// Returns the number drawn.
int draw_coverage_dots(int index, int x, int y, int right);
