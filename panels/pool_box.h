// The pool box ("POOL"): the services, shift lines or clinics pooled with
// the box's owner, each listed as a check item; a click toggles one.
// Modeless, one at a time, resizable.
#pragma once

#include "rules/box_refresh.h"

struct win_rec;
struct service_rec;

enum { POOL_LIST = 1107 };

extern win_rec *pool_hwnd; // the box, null while closed

void show_pool();
void close_pool();
// The record whose pool the box shows: on a shift page the line of the
// cursor row, else the side boxes' record; null for none.
service_rec *pool_owner();
// pool_refresh (rules/box_refresh.h) refills the box.
