// Refreshing every open panel after a change.
#pragma once

// Brings every open tool box and the InfoBox up to date.
void refresh_all_views();
