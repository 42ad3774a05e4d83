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
// The autoscheduler's, the patterns' and the template box's refreshes
// (panels/autosched_box.cpp, panels/cpat_box.cpp, panels/template_box.cpp).
int cpat_refresh(int mode, int load);
int pattern_links_refresh();
int refresh_autoscheduler(int mode);
int refresh_template_box(int mode);
