// The tally-weight adjustment item of the person view's day menus.
#include "tally/weight_adj.h"

#include "model/view_flags.h"
#include "tally/weights.h"

int add_weight_adj_item(const char **items, int index) {
    if (!items) return index;
    if (person_view && day_weights_in_use()) {
        items[index++] = "";
        items[index++] = "&Tally-weight adjustment...";
    }
    items[index] = nullptr;
    return index;
}
