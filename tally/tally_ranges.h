// Every person's tally range.
#pragma once

#include "model/periods.h"

// set_tally_ranges, every person's tally range, is the model's
// (model/periods.h).

// The tally span in use (0 the view period, 1 the full year, 2 the custom
// range) and the custom range's first and last day, taken from the
// settings whenever a page is shown.
extern unsigned char tally_span_mode;
extern int custom_tally_range[2];
void use_tally_span_settings();
