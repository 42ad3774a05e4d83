// The pending-requests list.
//
// Not built yet: requests waiting for a decision are not kept in the
// program, so no day has a pending value and no decision is carried out.
#include "panels/pending_requests.h"

#include "model/term.h"

int ppto_day_value(int index) {
    (void)index; // not built yet: nothing is pending
    return 0;
}

int ppto_list_command(int item, int letter, const char *text) {
    (void)text;
    term_printf("ppto_list_command %d %d: the pending-requests list is not built yet\n", item, letter);
    return 0;
}
