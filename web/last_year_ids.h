// Last year's staff ids carried over (command 40102, after the schedule
// was carried over into the new year): the service's list of last year's
// staff gives each person found by name the staff id and unique id it had.
#pragma once

// Fetches last year's staff list (web operation 17) into last year's
// check-out file and applies it. Returns the people changed, 0 when none
// or the list could not be had ("Couldn't get last year's staff list.").
int match_last_year_ids();
// Applies a list of last year's staff (tab-separated lines: a field not
// used, the name, the unique id, the staff id, ...): a person whose name
// only one person of this schedule has takes both ids; whoever held them
// gets the lowest free id below 4000 afterwards. Ids change through the id
// repair, so every reference follows. Returns the people changed.
int apply_last_year_ids(const char *path);
