// The travel time box ("TT"): the minutes from the chosen site to every
// other site, which count around the other site's lines when conflicts are
// found. Modeless, one at a time, resizable.
#pragma once

#include "rules/box_refresh.h"

struct win_rec;
struct site_rec;

enum { TT_FROM = 1259, TT_LIST = 1256, TT_SPIN = 1087 };

extern win_rec *travel_hwnd;  // the box, null while closed
extern site_rec *travel_from; // the box's own choice of site, null none

// The site the box shows: its own choice, else the site of the side boxes'
// record (its combined service's), else the first site.
site_rec *travel_site();
void open_travel_box();
void close_travel_box();
// Sets the picked row's minutes (clamped to 0 to 500), typed into the box;
// 0 when no row is picked.
int set_picked_travel_minutes(int minutes);
// After a change: the conflict lists are built again and repainted.
void refresh_travel_times();
// refresh_travel_box (rules/box_refresh.h) refills the box.
