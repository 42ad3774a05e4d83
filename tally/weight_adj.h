// The tally-weight adjustment item of the person view's day menus (the note
// it edits: edit_weight_adj_note, panels/note_box.h).
#pragma once

// Puts a separator and the item "&Tally-weight adjustment..." at index of a
// null-ended item list when day weights are in use on the person view, and
// ends the list after them; returns the list's new length. The list must
// have room for two items more and its end.
int add_weight_adj_item(const char **items, int index);
