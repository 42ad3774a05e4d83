// Opening the InfoBox and the General setup from other subsystems.
#pragma once

#include "model/shell_hooks.h"

// Creates or shows the InfoBox, then refreshes every box (panels/infobox.h).
// Returns 0.
int show_infobox();
// infobox_is_open: model/shell_hooks.h.
// Opens the General setup on the tab of a list kind (2 services, 9
// clinics; -1 the tab it showed last); panels/setup.h tells the rest.
// Returns 0.
int show_general_setup(int tab);
enum { GENERAL_SETUP_SERVICES = 2, GENERAL_SETUP_CLINICS = 9 }; // the tabs of those lists, by their kind
extern int general_setup_tab; // the tab the General setup was last asked for
