// Opening a schedule from the Kavri service, with or without checking it
// out, and releasing the check-out.
#pragma once

struct win_rec;

extern unsigned char from_kavri; // 0 a local file, 1 downloaded after a check-out, 2 opened from Kavri
extern char gets_name[80];       // the schedule's file name at the service ("" none known)
extern unsigned char retrieve_transfer_failed; // the last retrieval ended on a transfer error
// The from-backup day of the server backup the next retrieval asks for
// ("Gets=abuli<day>", without a check-out), 0 none.
extern int backup_request_day;

enum { IDC_CHKYR_FIRST = 7, IDC_CHKYR_SECOND = 6 }; // CHECKOUTYR's two year buttons

// Asks which of the account's two years to open ("CHECKOUTYR"): the year
// chosen, 0 when cancelled. Tests put their own answer here.
extern int (*checkout_year_prompt)(int first, int second);
int ask_checkout_year(int first, int second);
// Sets CHECKOUTYR's two buttons to the service's first year and the one
// after it: "%d - %d" for academic years, "%d" for calendar years.
void set_year_range_texts(win_rec *dlg, int first);

// Downloads the schedule of a year (0: the one asked for or the open one)
// from host into the year's check-out file and opens it; name is the
// schedule's name at the service (null: `gets_name`). With check-out the
// query carries "Chkout=<user> on <date>" and the check-out string is kept.
// A failed, cut or refused download changes no file. Returns 1 when the
// schedule was opened, 0 otherwise (the user was told why, or the caller
// tells the transfer's error).
int retrieve_from(const char *host, const char *name, int year, win_rec *status);
// Whether a downloaded (and unscrambled) file is a schedule: it begins with
// the writer's banner (or the mark unscrambling leaves over it) and ends
// with its save stamp. 0 for anything else.
int download_is_schedule(const char *path);
// A multi-department account (the reply named an account id and the
// schedule asked for is that id's "_0.sch") asks once which department is
// meant: the prompt gives the number (below 1: none) and leaves the
// department's year-span byte in web_department; tests put their own answer
// here. department_mode is 2 while the chosen department's retrieval runs.
extern int (*department_prompt)(char *buf, int size);
extern unsigned char department_mode;
// Where the held admin password goes (the settings' copy; set at start).
extern char *held_admin_pwd;
extern int held_admin_pwd_size;
// The next retrieval of an account's "_0.sch" asks again.
void forget_department_prompt();
// Operation 6: the download after a check-out. 1 on success.
int download_after_checkout(const char *host, win_rec *status);
// Operation 5: releases the check-out of the open year and of every other
// open year. 1 when the service took it.
int clear_checkout_flag(const char *host, win_rec *status);
