// Refreshing the tally and autoscheduler boxes.
//
// Each routine brings its box up to date with the schedule and does nothing
// while the box is closed. The boxes not built yet are always closed, and
// their routines return 0 at once.
#pragma once

int refresh_targets_box(); // the workload targets box (tally/targets_box.cpp)
int pairs_refresh();       // the Pairs box (tally/pairs_box.cpp)
int cpat_refresh(int mode, int load);
int refresh_view_period_box(int mode); // the period box (tally/period_box.cpp)
int pattern_links_refresh();
int refresh_autoscheduler(int mode);
int refresh_template_box(int mode);
int refresh_points_dialog(); // the Pts box (tally/points_box.cpp)
int refresh_tweak_box();     // the Tweak the Tallies box (tally/tweak_box.cpp)
