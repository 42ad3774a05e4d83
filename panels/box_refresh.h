// Refreshing the boxes of pages and shift hours: the page setup box
// (panels/page_setup.cpp), the custom shift times box (panels/late_box.cpp)
// and the custom hour tally box (panels/hour_tally_box.cpp).
//
// Each routine brings its box up to date with the schedule and does nothing
// while the box is closed; each returns 0.
#pragma once

int refresh_page_setup();
int late_box_refresh();
int hour_tally_box_refresh();
// Opens the custom shift times box on the cursor cell; 0 when it cannot
// be opened.
int open_late_box();
// Timer 11: the block count typed into the page setup box applies.
void apply_setup_block_count();
