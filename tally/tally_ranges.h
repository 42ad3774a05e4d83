// Every person's tally range.
#pragma once

// Sets every person's tally range (first day, end day). Tallies are not
// built yet: the ranges stay as they are.
void set_tally_ranges();
