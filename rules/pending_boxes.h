// Routines of this folder that the grid's menus call but that are not
// built yet: each says so in the debug log and changes nothing.
#pragma once

struct service_rec;

// The holidays box (not built yet).
int show_holidays_dialog();
// A request's or holiday's kind or colour; -1 opens its entry (not built yet).
int set_request_kind(int table, int slot, int kind);
// The assignment dialog of a request (not built yet).
int show_assign_dialog(int slot);
// Removes a request (not built yet).
int remove_requests(int table, int slot);
// The paging list box of a line (not built yet).
int open_paging_list_box(service_rec *row);
// Refreshes the calendar's availability lists (not built yet).
int refresh_avail_view(int mode);
