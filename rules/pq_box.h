// The prerequisites box ("PQ"): the services a person must have spent a
// number of days on before the side boxes' service, with "or" groups.
// Modeless, one at a time, resizable.
#pragma once

#include "rules/box_refresh.h"

struct win_rec;

enum { PQ_LIST = 1197, PQ_SPIN = 1087, PQ_OR = 1088, PQ_DAYS_LABEL = 1091 };

extern win_rec *pq_hwnd; // the box, null while closed

void show_pq();
void close_pq();
// pq_refresh (rules/box_refresh.h) refills the box.
