// Every person's tally range.
#include "tally/tally_ranges.h"

void set_tally_ranges() {}
