// The support tools: fetching an account's schedule from the built-in
// service host without checking it out, for the maker's support staff.
#pragma once

// Sends a query to the built-in service host over plain HTTP, without a
// status window; Sock_send's result (0 success).
int query_default_host(const char *query);
// Downloads an account's schedule file (name, "sch" forced, or "bak" with
// mode 1) of a year (0: the file of any year) from the built-in host into
// the year's check-out file and opens it, without a check-out. The download
// is checked before it replaces any file. 1 when it was opened.
int download_schedule(int year, const char *name, int mode);
// Asks "Get the %d schedule for %s?" and downloads it on Yes; a year the
// account lacks is told, and with offer_next the account's other year is
// offered after a failure. 1 when a schedule was opened.
int ask_get_schedule(int year, const char *name, int offer_next);
// Writes the year into the year part of a support folder path
// (".../hp/ryx/2026/schs/"). 1 when the path has one.
int set_year_subfolder(int year, char *path);
