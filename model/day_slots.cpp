// The day indexes that the tallies and the autoscheduler walk.
#include "model/day_slots.h"

int day_slots = 1165;
