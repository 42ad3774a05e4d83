// The staff-type group palette: colour codes 12, 1, 9, 4, 13, 2, 15, 40,
// 18, 41, 42, 43 in this order.
#include "model/group_palette.h"

signed char group_palette[GROUP_PALETTE_SIZE + 1] = {12, 1, 9, 4, 13, 2, 15, 40, 18, 41, 42, 43, 0};
