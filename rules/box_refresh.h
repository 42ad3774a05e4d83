// Refreshing the rules and availability boxes.
//
// Each routine brings its box up to date with the schedule and does nothing
// while the box is closed.
#pragma once

// The cross-cover box (panels/xcover_box.cpp).
int refresh_xcover_box();
// The staff requirement box (panels/staff_req_box.cpp).
int fill_staff_req_list();
// The prerequisites box (rules/pq_box.cpp).
int pq_refresh();
// The pool box (panels/pool_box.cpp).
int pool_refresh();
// The weekday staffing box (rules/staff_dow_box.cpp).
int refresh_staff_dow_box();
// The travel time box (rules/travel_box.cpp).
int refresh_travel_box();
// The duty-hour box (rules/duty_box.cpp).
int refresh_duty_hour_box();
// The day-after rules box (rules/dar_box.cpp).
int dar_refresh();
// The Rule Writer follows the cursor cell (rules/rule_writer.cpp).
int refresh_rule_writer(int mode);
// The split shift box (rules/split_box.cpp).
int refresh_split_box();
