// The day indexes that the tallies and the autoscheduler walk.
#include "tally/day_slots.h"

int day_slots = 1165;
