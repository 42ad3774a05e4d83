// Refreshing every open tool box after a change, in one fixed order.
//
// Every change to the schedule ends with refresh_all_views. While a bulk
// change, a scroll-bar drag, a range selection or a held arrow key is
// under way it does nothing at all, so that the work keeps pace; the boxes
// catch up on the first refresh after it.
#pragma once

#include <cstdint>

#include "model/change_hooks.h"

// The guards raised by the long-running actions while they run
// (refresh_hold, ...) are the model's: model/change_hooks.h.

// Brings every open tool box and the InfoBox up to date. Returns 0.
int do_refresh_all_views();
