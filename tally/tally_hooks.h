// The tally engine's entry points that the data model calls.
#pragma once

struct obj_rec;

// Recounts one person: with persons as the current page's rows,
// compute_tallies over that person alone (every other person keeps its
// columns); otherwise everybody. Null does nothing. Returns 0.
int tally_single_row(obj_rec *r);
// For a row index above 0 on a block page, or on a call page in one-week
// columns, recounts the row's person and returns 0; otherwise returns the
// row index.
int tally_if_needed(int row);
// Frees every tweak record and empties the tweak list.
void clear_tweaks();
