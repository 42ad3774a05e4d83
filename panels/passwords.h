// The page and site password box ("COSET_PWD", "COSET_PWD1" while a site
// schedule is open) and the alternate publish date box ("ALTPUB").
//
// Passwords are secrets: every field is masked, nothing here logs one, and
// the schedule file keeps them as the user typed them (PPWV, PPWA).
#pragma once

#include <cstdint>

struct win_rec;

enum { PASSWORD_MAX = 17 }; // one limit for every password field

extern win_rec *password_hwnd;        // the password box, null while closed
extern uint8_t hide_off_past_publish; // 0 show, 1 hide off assignments past the publish date, 2 follow the
                                      // alternate date

// Opens the password box, or closes it when it is open.
void open_password_dialog();
void close_passwords_box();
int password_box_open();
// Shows the passwords of the setup in force (nothing while closed).
int fill_password_dialog();
// The slot of the view (0) or admin (1) password of the setup in force.
char **password_slot(int admin);
// The number of set passwords among the current page's 64.
int count_passwords();

// 1 when the first call page has an alternate publish date and some line
// follows it.
int has_alt_publish_lines();
// Runs the alternate publish date box over owner (modal). Returns 1 for OK.
int run_altpub(win_rec *owner);
void close_altpub_box();
