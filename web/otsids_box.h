// The outside-system ids box ("OTSIDS"): opened on the file of a fetch,
// modeless over the main window.
#pragma once

#include "web/box_refresh.h"

struct win_rec;

extern win_rec *otsids_hwnd; // the box while it is open

// Opens the box on an id file (closing an open one first).
void open_otsids(const char *file);
void close_otsids();
// Lists the file's ids again.
void fill_otsids_list();
