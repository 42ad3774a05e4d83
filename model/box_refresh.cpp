// Refreshing the model's boxes (page set-up, custom shift times, custom hour tally). No box of these is built
// yet: each is closed.
#include "model/box_refresh.h"

int refresh_page_setup() {
    return 0;
}

int late_box_refresh() {
    return 0;
}

int hour_tally_box_refresh() {
    return 0;
}

int open_late_box() {
    return 0;
}
