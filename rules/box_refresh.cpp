// Refreshing the rules and availability boxes not built yet: each is closed.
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

int refresh_paging_groups() {
    return 0;
}
