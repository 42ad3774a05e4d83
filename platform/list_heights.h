// Owner-drawn lists whose entries differ in height: the parent is asked
// for each entry's height (MSG_MEASUREITEM with the entry's index in
// item_id and its data in item_data) instead of once for all.
#pragma once

struct win_rec;

// Switches the list's entries to heights of their own (on 1) or one height
// for all (0). Returns 1 for an owner-drawn list box.
int list_set_variable_heights(win_rec *ctl, int on);
