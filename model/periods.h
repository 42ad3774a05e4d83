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
