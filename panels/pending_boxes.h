// Boxes of this folder that the grid's menus open, for the menus that
// include this header: each is declared by its own box's header too.
#pragma once

struct obj_rec;
struct service_rec;

// The special days box: panels/special_days.h.
int open_spdy_dialog();
// The staffing link box of the cursor row's line (panels/xwl_box.cpp).
int show_xwl();
