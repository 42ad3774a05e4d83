// Refreshing the rules and availability boxes. No box of these is built yet: each is closed.
#include "rules/box_refresh.h"

int fill_requests_list(int holidays) {
    (void)holidays;
    return 0;
}

int refresh_staffed_with_box() {
    return 0;
}

int refresh_works_at_box() {
    return 0;
}

int refresh_rule_writer(int mode) {
    (void)mode;
    return 0;
}

int refresh_paging_groups() {
    return 0;
}
