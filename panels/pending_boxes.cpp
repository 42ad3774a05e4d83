// Boxes the grid's menus open that are not built yet: each says so in the
// debug log and changes nothing, so a menu item never pretends a result.
#include "panels/pending_boxes.h"

#include "model/term.h"

static int not_yet(const char *what) {
    term_printf("%s: not built yet\n", what);
    return 0;
}

int ask_service_pager() {
    return not_yet("ask_service_pager");
}
