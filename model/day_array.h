// Per-day value arrays.
#pragma once

#include "model/records.h"

// A zeroed day array from the block heap with element 0 = the owner's id;
// null when the heap fails (after telling the user).
day_array_rec *new_day_array(int owner_id);
