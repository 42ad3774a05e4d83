// The support retrieval mode: a hidden start for the maker's support staff
// (debug switch 2) that opens the schedule of an account named on the
// Clipboard, by its login or its file name.
#pragma once

#include "model/load_mode.h" // support_mode

extern unsigned char support_session; // a support retrieval ran in this session
extern unsigned char support_copy;    // the open schedule is a copy it fetched

// Decodes a form value in place: "+" to a blank, "%" and two hexadecimal
// digits to that character, "&euro;" to character 128.
void url_decode(char *text);
// Asks the service which schedule file belongs to a login; on success the
// file's name replaces name (size bytes) and 1 is returned.
int lookup_login_file(char *name, int size);
// A support folder path names its account's schedule file: it is looked up
// as a login. 1 when the service named a file.
int retrieve_by_path(const char *path);
// Runs the mode with the last schedule path (which it may replace with the
// copy it found); 1 when it downloaded and opened the account's schedule.
int support_retrieval(char *last_path, int size);
