// What the calendar reads of the pages and persons of the open schedule
// (the column routines are declared in model/calendar.h).
#pragma once

// The smallest first day and the largest first day + length over the block
// pages; 0 when there is no block page.
int block_pages_span(int *lo, int *hi);
// The middle day of the current page (first day + length / 2).
int page_middle_day();
// Whether the first person's tally range starts at 0.
int first_staff_tally_unset();
// Marks every person's cached year figure stale.
void mark_year_figures_stale();
