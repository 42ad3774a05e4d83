// Refreshing the model's boxes (page set-up, custom shift times, custom hour tally).
//
// Each routine brings its box up to date with the schedule and does nothing
// while the box is closed; each returns 0.
#pragma once

int refresh_page_setup();
int late_box_refresh();
int hour_tally_box_refresh();
// Opens the custom shift times box on the cursor cell; 0 when it cannot
// be opened (the box is not built yet: always).
int open_late_box();
