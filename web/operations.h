// The numbered web operations, their queue, their status windows and the
// web dialog.
//
// web_transaction is the one entry through which the program runs an
// operation: it queues the operation while a transfer runs, builds the
// operation's query, runs the password check with the service and then the
// operation's own transfer or routine, and leaves the outcome in
// `web_failed`, `web_msg`, `web_err` and `size_error` for its caller.
#pragma once

#include <string>

struct win_rec;

enum {
    TIMER_WEB_QUEUE = 40, // replays a queued operation
    WEB_QUEUE_SIZE = 10,
    WEB_PWD_MAX = 20, // characters of the administrator password prompt
};

// Ids of the web windows' controls.
enum {
    IDC_WEB_LOGIN = 1220,
    IDC_WEB_EMAIL = 1222,
    IDC_WEB_CANCEL = 1228,
    IDC_WEB_SAVE = 1350,
    IDC_WEB_ADMIN = 1352,
    IDC_WEB_OPEN = 1353,
    IDC_WEB_VIEW = 1355,
    IDC_WEB_ONLINE = 5,
    IDC_WEB_PUBLISH_DATE = 1395,
    IDC_WEB_ALT_DATE = 1396, // the alternate publish date
    IDC_WEB_PUBLISH_LABEL = 1311,
    IDC_WEB_PUBLISH_KIND = 1309, // the page kind whose date the buttons show
    IDC_WEB_ALT_SETUP = 1504,    // "+": the alternate publish date box
    IDC_WEB_HOME_URL = 1455,
    IDC_STATUS_LINE1 = 1356,
    IDC_STATUS_LINE2 = 1357,
    IDC_SOCKERR_HELP = 10,
    IDC_SOCKERR_PROXY = 1507,
    IDC_SOCKERR_OK = 7,
};

extern unsigned char web_failed;      // the last operation failed
extern unsigned char pending_checked; // the password check may be skipped
extern unsigned char republish;       // a second publish runs
extern char last_login[24];           // the login of the last password check that passed
extern win_rec *web_hwnd;             // the web dialog or status window while one is open
extern unsigned char status_open;     // a status window is open
extern int web_year;                  // the year an operation asks for, 0: the schedule's
extern int link_report;               // operation 10: the report 31 or 32 the link box asks for
extern int link_group;                // operation 11: the chosen group, 0 none
// Asks for the administrator password (at most WEB_PWD_MAX characters,
// masked); 1 when one was given. Tests put their own answer here.
extern int (*admin_password_prompt)(char *buf, int size);

// The query most operations start with: "Msgo=%d&Lo=...&Syr=..." and the
// check-out user.
std::string web_base_query(int msgo);
// Calendar years the open schedule spans, at least 1.
int calendar_years();
// Runs web operation op (1 to 17). Returns 0; the outcome is in
// `web_failed` and the transfer's state.
int web_transaction(int op);
// Queues an operation while a transfer runs (at most ten; an eleventh is
// dropped and logged), and replays the last queued on timer 40.
void queue_web_op(int op);
void replay_web_queue();
int web_queue_count();
// Opens a status window, hidden until timer 46 shows it (small: the one
// without the view and administrator buttons). The window, or null.
win_rec *open_status_window(int small);
// Ends the open web dialog or status window.
void close_status();
// Shows a status window that is still hidden (timer 46).
void show_web_status();
// Runs the web dialog "PUB2WEB" modally; a pending `web_cmd` runs as soon
// as it opens.
void run_web_dialog();
// Forgets how the program reaches the service: the account id, the
// custom server, the stored redirect and its login, the proxy and the
// check-out string ("Online options..." with Ctrl and Shift).
void reset_web_communication();
// The web dialog modeless, as an operation reopens it after a failure.
win_rec *open_web_dialog();
// The administrator-password prompt; 1 with a password in buf.
int ask_admin_password(char *buf, int size);
// The page kind whose publish date the web dialog shows (PAGE_CALL,
// PAGE_SHIFT or PAGE_CLINIC).
extern unsigned char publish_kind;
// The last day to publish for publish_kind: the page's alternate date when
// which is set (or item is the alternate date button) and the page has one,
// else its publish date; without either, the last day of the latest block
// page (block schedules) or 31 January after the schedule's last year. With
// a window and an item, the date is written on that button as "June 30, 2027".
int publish_end_day(win_rec *window, int item, int date_only, int which);
// Runs the password check; -1 when the transfer failed, else the place from
// 1 of the service's year that is the given year, 0 when none.
int web_year_index(int year);
// Asks for the link to the group's own web page shown on the service's
// pages ("HOMEURL"); a link that is not a full web address is asked again.
void ask_home_url();

// Asks for the proxy's user name ("GETSTR") and password ("GETPWD", shown
// masked); 1 when both were given. The hook of proxy_account_prompt.
int ask_proxy_login(char *user, int user_size, char *pwd, int pwd_size);
// Switches web-client mode on: the password check (five tries when the
// service refuses the password), the publish and the check-out.
int turn_on_web_client(int tries, int pack_ids);
// Web-client mode was switched off while a check-out is held: asks whether
// to go on (No switches the mode back on and returns 0) and offers the
// publish that releases the check-out. Returns 1 when the mode stays off.
int turn_off_web_client();
// Checks the schedule out from the service.
int check_out_schedule(int tries, int arg);
