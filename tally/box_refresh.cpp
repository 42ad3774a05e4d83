// Refreshing the tally and autoscheduler boxes. No box of these is built yet: each is closed.
#include "tally/box_refresh.h"

int cpat_refresh(int mode, int load) {
    (void)mode;
    (void)load;
    return 0;
}

int pattern_links_refresh() {
    return 0;
}

int refresh_autoscheduler(int mode) {
    (void)mode;
    return 0;
}

int refresh_template_box(int mode) {
    (void)mode;
    return 0;
}
