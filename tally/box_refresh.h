// Refreshing the tally and autoscheduler boxes.
//
// Each routine brings its box up to date with the schedule and does nothing
// while the box is closed. The autoscheduler's, the patterns' and the
// template box's routines live with those boxes in panels/.
#pragma once

int refresh_targets_box();             // the workload targets box (tally/targets_box.cpp)
int pairs_refresh();                   // the Pairs box (tally/pairs_box.cpp)
int refresh_view_period_box(int mode); // the period box (tally/period_box.cpp)
int refresh_points_dialog();           // the Pts box (tally/points_box.cpp)
int refresh_tweak_box();               // the Tweak the Tallies box (tally/tweak_box.cpp)
