// The tally-weight adjustment item of the person view's day menus.
//
// Not built yet: the day weights' adjustment notes are not in the program,
// so no menu offers the item and the edit does nothing.
#include "tally/weight_adj.h"

#include "model/term.h"

int add_weight_adj_item(const char **items, int index) {
    if (items) items[index] = nullptr; // not built yet: the item is never offered
    return index;
}

void edit_weight_adj_note() {
    term_printf("edit_weight_adj_note: the tally-weight adjustment note is not built yet\n");
}
