// Routines the grid's menus call that are not built yet: each says so in
// the debug log and changes nothing.
#include "rules/pending_boxes.h"

#include "model/term.h"

static int not_yet(const char *what) {
    term_printf("%s: not built yet\n", what);
    return 0;
}

int refresh_avail_view(int mode) {
    (void)mode;
    return not_yet("refresh_avail_view");
}
