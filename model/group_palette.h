// The staff-type group palette kept with the settings.
#pragma once

enum { GROUP_PALETTE_SIZE = 12 };

// Colour codes of the 12 group slots in order, ended by 0.
extern signed char group_palette[GROUP_PALETTE_SIZE + 1];
