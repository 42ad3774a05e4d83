// Call and shift patterns: the state the schedule file carries.
#include "tally/patterns.h"

int cur_pattern_id;
