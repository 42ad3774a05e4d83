// Refreshing the tally boxes. Each box's routine lives with its box; this
// file keeps none of its own.
#include "tally/box_refresh.h"
