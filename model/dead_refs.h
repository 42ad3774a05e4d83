// Clearing day values that name persons who no longer exist.
#pragma once

// Clears every plain person value (no flag bits) of a line's day array
// whose person no longer exists; coded values and count rows are left
// alone. Returns how many day values were cleared.
int drop_dead_refs();
