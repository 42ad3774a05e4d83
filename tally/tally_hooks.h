// What the data model asks of the tally engine.
#pragma once

struct obj_rec;

// Recomputes the tallies of one person (nothing while no tally engine exists).
void tally_single_row(obj_rec *r);
// Frees every tweak record and empties the tweak list.
void clear_tweaks();
