// The prerequisites box ("PQ"): the services a person must have spent a
// number of days on before the side boxes' service, with "or" groups.
// Modeless, one at a time, resizable.
#pragma once

#include "rules/box_refresh.h"

struct win_rec;

enum { PQ_LIST = 1197, PQ_SPIN = 1087, PQ_OR = 1088, PQ_DAYS_LABEL = 1091 };

extern win_rec *pq_hwnd; // the box, null while closed

// A digit typed in the box (the keyboard hook hands it over): sets the
// selected row's days; a digit within a second of the previous one is
// appended while the days so far are at most 19. Returns 1 when taken.
int pq_type_digit(int digit);
void show_pq();
void close_pq();
// pq_refresh (rules/box_refresh.h) refills the box.
