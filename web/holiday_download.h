// The holiday download of the web service.
#pragma once

// Fetches the holiday list from the web service (web operation 13, its
// reply read by parse_holiday_list) once per number of calendar years and
// schedule kind, also when that fetch failed ("Couldn't get holidays from
// Kavri."). Returns 1 when fetched now.
// Nothing is asked for without a web login (the schedule's user does not
// use the service) or while holiday_fetch_on is 0 (tests, benchmarks).
int dl_holis();
extern unsigned char holiday_fetch_on;
// Forgets which holidays were fetched (a new run, a test).
void forget_holiday_fetch();
