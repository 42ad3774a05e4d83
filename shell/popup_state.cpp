// Popup-menu state; the popup menus are not built yet.
#include "shell/popup_state.h"

unsigned char loose_match;
