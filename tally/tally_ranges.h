// Every person's tally range.
#pragma once

// Sets every person's tally range (first day, end day). Tallies are not
// built yet: the ranges stay as they are.
void set_tally_ranges();

// The tally span in use (0 the view period, 1 the full year, 2 the custom
// range) and the custom range's first and last day, taken from the
// settings whenever a page is shown.
extern unsigned char tally_span_mode;
extern int custom_tally_range[2];
void use_tally_span_settings();
