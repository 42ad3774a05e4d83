// The off-schedule check: assignments to an away service that is not set
// up as one are offered for reassignment, once a run.
#pragma once

// After a paint: when a painter flagged such a service, asks the main
// window (by a posted command) to run the reassignment prompt; 0.
int check_offsched();
// The posted command: for each flagged service, the "WPA_ERR" prompt and,
// unless cancelled, the move of its away assignments to the chosen
// service, recorded as one undo step and counted; 0.
int run_offsched_prompt();
// Away assignments (day code 7) to a service over every person and day.
int count_away_assignments(int service_id);
