// Block cells that hold more than one service: the runs of equal day values
// inside a multi-day column (the "blue text" above the main assignment), a
// near two-part split found among them, and the pair of a split block drawn
// as two names around " | ".
//
// A run is a stretch of days with one value; its text names the service and
// its days ("ICU 7/1-7/14"). A column whose days fall into two services, one
// in the first part and one in the second, is a split block even when the
// person's block record does not say so; a few stray days may be counted as
// one of the two, within limits (split_run_halves).
#pragma once

#include <cstdint>

#include "model/rect.h"
#include "model/records.h"
#include "platform/rect.h"

enum {
    RUN_MAX = 40,         // runs listed for one column
    RUN_TEXT_SIZE = 2640, // the texts of one column's runs together
    NEVER_BLUE_MAX = 60,  // services left out of the runs in one pass
};

// The runs of one column, in day order.
struct run_list_rec {
    int count;
    int16_t ids[RUN_MAX];       // the service of each run (0 an empty day)
    const char *texts[RUN_MAX]; // each run's text, inside buf
    int lens[RUN_MAX];          // its length
    uint8_t colors[RUN_MAX];    // its colour code
    int first_day[RUN_MAX];     // its first and last day index
    int last_day[RUN_MAX];
    char buf[RUN_TEXT_SIZE];
    int used; // bytes of buf taken
};

// Services that are never shown as runs (their "no blue text" option), as
// collected at the start of a pass; with the show-all-blue-text option the
// list stays empty.
extern int16_t never_blue_ids[NEVER_BLUE_MAX];
extern int never_blue_count;
// Collects never_blue_ids from the services (at most 60). Returns the count.
int collect_never_blue();

// The two halves of the split block being drawn, with their names; set by
// the caller before draw_split_pair.
extern service_rec *split_half1, *split_half2;
extern char split_name1[NAME_SIZE], split_name2[NAME_SIZE];
// The width of " | " in the grid font, measured once per pass.
extern int split_sep_w;

// How many of the n days had to be taken as the first or the second service
// to make the days a two-part split, the first part first_len days long:
// 0 for a clean split, -1 when the split does not hold (too many changed
// days overall or in either part, or a day of one part showing the other
// part's service).
int split_run_halves(const int16_t *days, int first, int second, int n, int first_len);

// Removes every run of id from the list; returns the new count.
int drop_run(int id, run_list_rec *runs);

// Reads a person's days inside block column col of the current page and
// lists their runs into runs (may be null). Returns 0 when there is no
// person or the column lies outside the days, 2 when a two-part split was
// recognised (pair gets its first and second service), else 1. With r null
// it only classifies; with r it draws the runs other than the main
// assignment above the main text and moves pos->y below them; name (size
// bytes, may be null) gets the first other service's name when the block
// service is not among the runs.
int block_cell_runs(staff_rec *person, const rect_rec *r, int col, point_rec *pos, int pair[2], char *name,
                    int size, run_list_rec *runs);

// Draws the split pair of split_half1 and split_half2 centred on pos in
// colour, an arrow in place of the half that continues the previous block
// (arrow 1) or the next (arrow 3). When the pair is one plain text it is not
// drawn: pos->x moves left by half its width and the text (text, as given)
// is returned for the caller to draw; otherwise null.
const char *draw_split_pair(const char *text, int font_size, point_rec *pos, int color, int arrow);
