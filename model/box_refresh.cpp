// Refreshing the model's boxes (custom shift times, custom hour tally); the
// page setup box refreshes in model/page_setup.cpp. No box of these two is
// built yet: each is closed.
#include "model/box_refresh.h"

int late_box_refresh() {
    return 0;
}

int hour_tally_box_refresh() {
    return 0;
}

int open_late_box() {
    return 0;
}
