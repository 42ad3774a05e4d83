// Routines of this folder that the grid's menus call but that are not
// built yet: each says so in the debug log and changes nothing.
#pragma once

struct service_rec;

// Refreshes the calendar's availability lists (not built yet).
int refresh_avail_view(int mode);
