// The tally-weight adjustment item of the person view's day menus and the
// note it edits.
#pragma once

// Puts the item "&Tally-weight adjustment..." (after an empty entry) at
// index of a null-ended item list when day weights are in use on the
// person view; returns the list's new length.
int add_weight_adj_item(const char **items, int index);
// Creates or extends the cursor day's tally-weight note of the person view
// and opens the note box on it.
void edit_weight_adj_note();
