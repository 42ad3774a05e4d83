// The check-out guard: the warning when a schedule is checked out to
// someone else, the personal admin id some accounts require, the guard's
// save-or-close question, and the release of a check-out when a schedule is
// left (clr_chkout).
//
// The admin-id check compares with the list the service sent; it is no
// access control (the service still receives the id as the check-out
// user), and neither the list nor an id ever goes to the log or the screen.
#pragma once

#include "model/checkout_user.h" // admin_id, admin_id_state

enum {
    IDC_CKO_TEXT = 1508,   // CKOWARNING's text
    IDC_CKO_READ = 1509,   // its "Read more before deciding..."
    IDC_CLOSE_TEXT = 1562, // AUTOCLOSE's and BADEDPW's text
    ADMIN_ID_PROMPT = 20,  // characters the admin-id prompt takes
};

// The schedule's check-out: 0 at rest, 3 a check-out that is only released,
// 2 published at release, negative after a declined release.
extern int checkout_state;
extern unsigned char save_prompt_up; // the guard's question is up
extern unsigned char no_release;     // a schedule is being replaced by its own download: nothing is released
// The check-out string and the login in force before the schedule now
// being opened; note_checkout_before_open keeps them.
extern char chko_before_open[64];
extern char login_before_open[24];
// Asks for an admin id (at most size - 1 characters, masked); 1 with an id
// in buf. Tests put their own answer here.
extern int (*admin_id_prompt)(char *buf, int size);

void note_checkout_before_open();
// 1 when the user chose to stop (the schedule is checked out to someone else).
int check_out_warning(int year);
// True when text is one of the account's admin ids (a whole word of the list).
int check_admin_id(const char *text);
// Web operation 4's admin-id prompt: 1 accepted, 0 not required, -1 refused.
int ask_admin_id();
// The guard's question (AUTOCLOSE, BADEDPW or AUTOSV); its answer (1 yes, 0
// no; `cancelled` set when cancelled).
int save_close_prompt(int changed);
// Releases or publishes the check-out when a schedule is left (final 0) or
// at exit (final 1). 1 when a publish succeeded; 0 with `cancelled` set
// when a publish failed.
int clr_chkout(int final);
// clr_chkout(0) for a schedule that holds a check-out or in web-client
// mode; a schedule of this computer alone has nothing to release.
int release_on_leave();
