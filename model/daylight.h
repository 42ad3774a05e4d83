// Daylight saving of this computer and of the configured zone.
#pragma once

// The daylight-saving kind: 0 none, 1 northern, 2 southern. With zone
// letters: 0 when the zone keeps no daylight saving, else the hemisphere of
// the zone's own rule (2 for Australian East, 1 for the US zones). Without, the
// local rules are asked for 1 July (1) and 1 February (2) of the schedule's
// year (else today's, else 2012).
int dst_hemisphere();
// The first two daylight-saving switch days of a year, probed Sunday by
// Sunday from the Sunday on or before 20 February; start is the switch into
// daylight saving. Returns how many were found; both are 0 when the local
// time cannot be had.
int dst_switch_days(int year, int *start, int *end);
