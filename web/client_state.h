// What the prompts and the file dialog read of the web client's state.
#pragma once

struct win_rec;

extern unsigned char chko_busy;      // a check-out or a year switch runs
extern unsigned char no_checkout;    // the "Don't check out" choice of the department prompt
extern unsigned char no_open_last;   // the "Don't open last schedule on startup" choice
extern unsigned char web_department; // the department chosen in the department prompt

// Fills a combo with the entries of the fetched link list, "-- Select --"
// first (item data: id in the low 16 bits, department in the high 16) and
// selects "-- Select --". Returns the entries added after it.
int fill_xwl_targets(win_rec *combo);

// What the open dialog's added part asks of the web client.
extern unsigned char web_account_flag; // the web client's account flag
extern unsigned char web_wants_open;   // the web client asks for "Open from Kavri" at once
extern unsigned char restoring_backup; // the command that restores a server backup runs
extern unsigned char web_open_failed;  // the last web operation reported a failure
extern char retrieval_entry[40];       // the retrieval entry known to the web client, "" none
extern char retrieval_file[80];        //   and its file name

// Runs a web operation (web/operations.h); the outcome is in web_failed.
int web_transaction(int op);
extern unsigned char web_failed;
extern unsigned char open_field_up; // the Open dialog's Kavri field asks: its caller tells a failure
// Fetches a schedule or a retrieval entry (name, null: the open one's)
// from the service and opens it (web/retrieve.cpp). Returns 1 when it read
// a document, 0 when it did not (the user was told why, or the transfer's
// error is in `web_msg`).
int retrieve_schedule(const char *name);
// Fetches the list of server backups and shows it; 1 when shown.
int show_backup_list();
