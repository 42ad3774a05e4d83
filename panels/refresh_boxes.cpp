// Refreshing the tool boxes of the panels. No box of these is built yet: each is closed.
// (The InfoBox's update_infobox lives with the box, panels/infobox.cpp.)
#include "panels/refresh_boxes.h"

int refresh_clinic_dialog() {
    return 0;
}

int clinic_box_refresh() {
    return 0;
}

int refresh_add_clinics_box() {
    return 0;
}

int clinic_rows_resort_check() {
    return 0;
}

int refresh_xwl_box() {
    return 0;
}

int refresh_prior_rotations() {
    return 0;
}

int refresh_special_days_box() {
    return 0;
}

int refresh_ppto_box(int mode) {
    (void)mode;
    return 0;
}
