// The tally engine's entry points that the data model calls. The engine is
// not built yet: there are no tallies to recompute and no tweaks to free.
#include "tally/tally_hooks.h"

void tally_single_row(obj_rec *r) {
    (void)r;
}

void clear_tweaks() {}
