// Refreshing the tally and autoscheduler boxes.
//
// Each routine brings its box up to date with the schedule and does nothing
// while the box is closed. None of these boxes exists yet, so each is
// always closed and every routine returns 0 at once.
#pragma once

int refresh_targets_box();
int pairs_refresh();
int cpat_refresh(int mode, int load);
int refresh_view_period_box(int mode); // the period box (tally/period_box.cpp)
int pattern_links_refresh();
int refresh_autoscheduler(int mode);
int refresh_template_box(int mode);
int refresh_points_dialog();
