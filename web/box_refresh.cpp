// Refreshing the outside-system ids list. No box of these is built yet: each is closed.
#include "web/box_refresh.h"

int clear_otsids_selection() {
    return 0;
}
