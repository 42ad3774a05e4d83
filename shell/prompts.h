// Prompts and popup menus: two small modal services used all over the
// program.
//
// prompt_dialog asks for one line (or a choice) in one of the prompt
// templates and validates it by kind; the caller reads the buffer and
// `cancelled`. popup_menu shows texts as a popup at the mouse and answers
// with the chosen item's mnemonic letter, its index in popup_choice.
#pragma once

#include <cstdint>

struct win_rec;
struct obj_rec;
struct menu_rec;

// Kinds of prompt.
enum {
    PROMPT_TEXT = 0,       // one line of text
    PROMPT_NEW_TYPE = 1,   // a name that is no staff type yet
    PROMPT_ROTATIONS = 2,  // a whole number from 1 to 60
    PROMPT_PICK_TYPE = 3,  // a staff type from list 1202
    PROMPT_LINE = 4,       // one line of text
    PROMPT_PAGER = 5,      // a service's pager number
    PROMPT_SEPARATOR = 6,  // the current row's separator bar
    PROMPT_REASSIGN = 7,   // an off-schedule service
    PROMPT_DEPARTMENT = 8, // a department of the web account
    PROMPT_MONTH = 9,      // the month the academic year begins
    PROMPT_PAGING = 11,    // a paging server address and its options
    PROMPT_MULTILINE = 12, // a multi-line paging text
    PROMPT_ADMIN_PWD = 14, // the service's admin password
};

// Control ids the prompt templates share.
enum {
    PROMPT_EDIT = 11,
    PROMPT_TYPE_LIST = 1202,
    PROMPT_MONTH_COMBO = 1462,
    PROMPT_PAGER_TEXT = 1368,
    PROMPT_SEP_CHECK = 1083,  // kind 6: "Separator bar above %s"
    PROMPT_BAR_COLOR = 1545,  // kind 6: the bar's colour
    PROMPT_MESSAGE = 1367,    // kind 7: the message
    PROMPT_SVC_COMBO = 1442,  // kind 7: the off-schedule services
    PROMPT_DEPT_COMBO = 1414, // kind 8: the departments
    PROMPT_NO_CHECKOUT = 1459,
    PROMPT_NO_OPEN_LAST = 1461,
    PROMPT_PORTAL = 1500, // kind 11: "Use the Open Portal - bypass Vocera login"
    PROMPT_WCTP = 1501,   // kind 11: "Use WCTP"
    PROMPT_PORTAL_USER = 1498,
    PROMPT_PORTAL_PASSWORD = 1499,
};

// Open-prompt state (one prompt at a time).
extern char *prompt_buf;
extern int prompt_len;
extern const char *prompt_msg;
extern unsigned char prompt_kind;
extern win_rec *prompt_hwnd;      // the prompt's window while it is up, else null
extern obj_rec *prompt_type_list; // kind 3: the staff types to choose from (null: the schedule's)
// The next prompt asks for a password: its field shows the typed
// characters masked. Every prompt clears it.
extern unsigned char prompt_password;
// Kind 14: the edit field handed to the open dialog's added part while
// the prompt is up, else null.
extern win_rec *open_dialog_field;

// Popup state.
extern unsigned char popup_letter; // the chosen item's mnemonic as written, 0 none
extern unsigned char popup_capture;  // every command id is stored as a popup choice instead of run
extern unsigned char popup_choice;   // the last choice, 255 for none
extern unsigned char popup_tracking; // one of the program's own popups is open
extern int popup_pos;              // next popup's screen place (y << 16 | x); below 2: at the mouse
extern const unsigned char *popup_checks;

// Asks in the named template, modal over main_hwnd; length is the buffer's
// size. Returns 0: the caller reads buffer and `cancelled`.
int prompt_dialog(const char *template_name, const char *message, char *buffer, int length, int kind);
// What prompt_dialog runs, set by the shell at start (shell/layer_hooks.cpp):
// the prompt's procedure, which fills and checks the kinds from the
// schedule's and the service's data (shell/prompt_box.cpp), and the hold of
// the main window's timers around the prompt (timer_hold). With no
// procedure no prompt is shown.
struct prompt_hooks_rec {
    intptr_t (*proc)(win_rec *dlg, unsigned msg, uintptr_t wp, intptr_t lp);
    void (*hold_timers)(int n);
};
extern prompt_hooks_rec prompt_hooks;

// Shows the items (null-ended; "" a separator) as a popup, checks[i]
// non-zero checking item i. Returns the chosen item's mnemonic in lower
// case, 0 for no choice.
int popup_menu(const char *const *items, const unsigned char *checks);
int popup_menu_titled(const char *title, const char *const *items, const unsigned char *checks);
// Tracks a popup over the main window and dispatches the commands it made.
void popup_track(menu_rec *menu, int x, int y);
// What the command dispatcher does with a command a popup produced: ids
// 271-330 (any id while popup_capture is on) become popup_choice.
void popup_note_command(unsigned id);
// The mnemonic letter of a menu text as written (0 for an empty text).
int menu_text_letter(const char *text);
