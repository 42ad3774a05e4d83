// The periods that the view's columns fall into: the day boundaries of
// blocks on block pages, for the tallies, the rules and the cell writers.
#pragma once

struct obj_rec;
struct page_rec;

extern unsigned char split_halves_option; // periods include each block's half-way day

// The earliest first day of the shown block pages, from sched_last_jd down.
int first_block_page_day();
// Fills out (and ids) with the period boundaries a range falls into: with
// from != to every period start inside [from, to); with from == to the
// start and end of the period holding the day. Ends the list with 0 and
// returns its length (at most max - 1 values). *found gets the block page
// the periods came from, or null.
int block_periods(int type, int from, int to, int *out, int *ids, int max, obj_rec *row, page_rec **found);
// On a block page with staff rows and block columns: the cursor block's
// split byte of the row's person (0 whole, 1 day by day, 2 halves), else 0;
// and the same of the cross-cover layer.
int cursor_split_kind();
int cursor_xcov_split_kind();
// Moves the current page's view period forward or back until it holds
// the day, at most 155 steps; a step that does not move the page, or that
// moves it before the schedule's first day (in block schedules only when
// the day lies less than 10 days after it), is undone and ends the
// search. Returns 1 when the page holds the day.
int scroll_period_to_day(int day);

// ---- The view and tally period (tally/view_period.h computes it) ----

// The flags of set_view_period.
enum {
    VP_REDRAW = 1,     // redraw and re-tally
    VP_APPLY = 2,      // apply the computed period
    VP_NEXT = 4,       // the next period
    VP_PREV = 8,       // the previous period
    VP_NO_KEYS = 0x20, // ignore the modifier keys (the arrow keys)
    VP_STAY = 0x40,    // never move to another year's file (the steps of a jump to a day)
};

// Indexes of the period setup in a page's FRAM values.
enum { FR_UNIT = 0, FR_KIND = 1, FR_SHIFT = 2, FR_NDAYS = 3, FR_LEFT = 4, FR_RIGHT = 5 };

// The page's period setup.
int page_period_kind(const page_rec *p);  // 0 rotation, 1 month, N > 1 N days
int page_period_shift(const page_rec *p); // days the N-day periods are shifted
// Applies the view period (tally/view_period.h's set_view_period with the
// flags), set by the shell at start; null does nothing and answers 0.
extern int (*view_period_hook)(int flags);

// Sets every person's tally range (first day, end day exclusive): the
// whole year on call and shift pages of call schedules; on shift pages of
// block schedules the block period under the cursor column (period kind
// above 0, cursor on a day column), else the page's view period; on other
// pages of block schedules the period of the block page of the person's
// staff type. Counts an assignment change and returns the new count.
int set_tally_ranges();
