// The support retrieval mode: a hidden start for the maker's support staff
// (debug switch 2) that opens the schedule of an account named on the
// Clipboard, by its login or its file name.
#pragma once

#include "model/load_mode.h" // support_mode

extern unsigned char support_session; // a support retrieval ran in this session
extern unsigned char support_copy;    // the open schedule is a copy it fetched
extern char support_login[80];        // the login last looked up with success
extern char support_file[80];         // the schedule file the service named for it
extern unsigned char support_no_file; // a reply of this retrieval said the account has no file

// Decodes a form value in place: "+" to a blank, "%" and two hexadecimal
// digits to that character, "&euro;" to character 128.
void url_decode(char *text);
// Asks the service which schedule file belongs to a login; on success the
// file's name replaces name (size bytes), both are remembered
// (support_login, support_file) and 1 is returned.
int lookup_login_file(char *name, int size);
// A support folder path names its account's schedule file: it is looked up
// as a login. 1 when the service named a file.
int retrieve_by_path(const char *path);
// Runs the mode with the last schedule path (which it may replace with the
// copy it found) while a support state is set (the start's, or a session
// that ran it): the text on the Clipboard is looked up as a login; at the
// start the schedule named is downloaded and opened (1). Else a copy in the
// support folders is opened, or, for a login found, the group account's
// department file, and last the user is asked to get this year's schedule
// from the service. 0 otherwise.
int support_retrieval(char *last_path, int size);
// The support keys on the main window (debug switch 2, a support copy open,
// Ctrl with Shift or Alt): "L" opens the copy's page at the service in the
// browser, Down fetches its file again (Alt: the backup), Left and Right
// in a block schedule the previous or next year's. 1 when the key was one.
int support_key(int key);
// The program became active: with Shift and Ctrl held in a support session
// the retrieval runs again with the open schedule's path.
void support_activated();
