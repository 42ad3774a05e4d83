// Preferences ("PREFS"): the program's options page by page.
//
// A page list on the left, the page in the frame on the right, OK, Cancel
// and "Apply changes". Each page is a template of its own, shown in the
// frame; its controls are bound to settings (settings_rec bytes, numbers
// and texts, stored in rs.inn) or to schedule-wide values (the schedule
// file's header tags) through one table per page: check boxes 930 on,
// radio buttons 950 on, edit fields 910 on, with enable rules between them.
// Leaving a page writes it back; Cancel puts back only the page on screen.
#pragma once

#include <cstdint>

struct win_rec;

// One bound control of a page. A rule's id names a check box of the page
// (its current state must equal want), -id a radio button of the page
// (its group's value must be the button's), or one of the PR_ conditions.
struct pref_bind {
    char kind;    // 'c' check, 'r' radio, 'e' edit
    int id;       // the control
    uint8_t *ptr; // the value: a byte or a 32-bit number (width), or a text (size)
    int width;    // 1 or 4 for numbers, 0 for texts
    int size;     // a text's buffer size
    int value;    // a radio button's value
    char etype;   // edits: 'c' byte, 'd' number, 't' time (quarter hour + 10), 's' text, 'p' password
    int max;      // an edit's size with its terminator (0: 48)
    int rule_id, rule_want;
    int rule2_id, rule2_want;
    const char *tip; // a check box's hover text, or null
};

// Conditions a rule may name instead of a control.
enum {
    PR_NO_CANCEL_RULE = -1, // the schedule has no "Cancel clinics" rule
    PR_BLOCK_SCHED = -2,    // a block schedule
    PR_CALL_SCHED = -3,     // a call and shift schedule
    PR_PWD_UNLOCKED = -5,   // the remember-password lock is not set
    PR_NO_SITE = -6,        // no site schedule is open
    PR_NOT_HOSTED = -7,     // not the hosted edition
    PR_WEEKEND_TZ = -8,     // the computer's zone allows Friday and Saturday weekends
    PR_NO_WEB_SID = -9,     // the schedule has no service id
    PR_PAIR_CLEAR = -10,    // when one of the pair was clear as the page opened, the check want is clear
};

struct pref_page_rec {
    int index;        // 0 to 22
    const char *name; // as the page list shows it
    const char *tmpl; // its template
    const pref_bind *binds;
};
extern const pref_page_rec pref_pages[];
extern const int pref_page_count;

// Refresh steps after a page changed, run in this order by prefs_refresh.
enum {
    PREF_CLINIC_MARKS = 64,
    PREF_COUNT_CHANGE = 4,
    PREF_DAY_LINKS = 32,
    PREF_TALLIES = 16,
    PREF_REDRAW = 1,
    PREF_REFRESH_BOXES = 2,
    PREF_LAYOUT = 8,
    PREF_REQUESTS = 128,
};

extern win_rec *prefs_hwnd;      // the dialog while it runs
extern win_rec *prefs_page_hwnd; // the page shown in the frame

// Runs the dialog modally on start_page (negative: 0), then its refresh
// steps and follow-ups. Returns the dialog's answer (1 OK, 2 Cancel).
int run_preferences(int publish_arg, win_rec *owner, int start_page);
// The page list's entries for the schedule kind, as indexes (at most 23).
int prefs_page_list(int *out);
// Shows page index in the frame (writing back the page left). 1 when shown.
int show_prefs_page(int index);
// Compares the page's controls with their values and writes them back:
// mode 0 numbers and texts only, 1 and 2 everything. Returns the page's
// refresh steps when anything differed, else 0.
int read_prefs_page(int mode);
// Enables "Apply changes" and every bound control by its rules.
void prefs_update_enabling();
// Runs the refresh steps.
void prefs_refresh(int bits);

// The follow-up that switches the web-client mode on or off, given by the
// shell (null: nothing to do).
extern void (*prefs_web_client_changed)(int publish_arg, int on, int tracking);
// The "Import - Export" page's fetches, given by the shell: button 950 the
// outside system's staff ids, 951 its shift ids, 952 the Andor list.
// Returns what was received (> 0 closes Preferences); null: nothing to do.
extern int (*prefs_fetch_outside)(int button);
