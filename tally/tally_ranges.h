// Every person's tally range.
#pragma once

// Sets every person's tally range (first day, end day exclusive): the
// whole year on call and shift pages of call schedules; on shift pages of
// block schedules the block period under the cursor column (period kind
// above 0, cursor on a day column), else the page's view period; on other
// pages of block schedules the period of the block page of the person's
// staff type. Counts an assignment change and returns the new count.
int set_tally_ranges();

// The tally span in use (0 the view period, 1 the full year, 2 the custom
// range) and the custom range's first and last day, taken from the
// settings whenever a page is shown.
extern unsigned char tally_span_mode;
extern int custom_tally_range[2];
void use_tally_span_settings();
