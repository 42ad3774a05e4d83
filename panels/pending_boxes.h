// Boxes of this folder that the grid's menus open but that are not built
// yet: each routine here says so in the debug log and changes nothing.
#pragma once

struct obj_rec;
struct service_rec;

// The special days box: panels/special_days.h.
int open_spdy_dialog();
// The staffing link box of the cursor row's line (panels/xwl_box.cpp).
int show_xwl();
// Asks for the service pager of the cursor row's service (not built yet).
int ask_service_pager();
