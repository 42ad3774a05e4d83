// The self-running tutorials: a script drives the real program (the mouse
// moves over menus, toolbar buttons, box controls and cells, clicks and
// types) through the platform's journal playback, and stops at texts shown
// in the "DINB" panel.
//
// The engine reads the script one item at a time and turns each into the
// input events it stands for (a typed "A" is Shift down, A down, A up,
// Shift up); steps that are not input travel as tutorial control messages
// (1104 to 1134) posted to the main window, which hands them to
// handle_tutorial_msg. While playback runs the platform swallows the
// user's own input; while the panel is up tutorial_input_filter does.
#pragma once

#include <cstdint>

#include "shell/tutorial_start.h"

struct win_rec;
struct journal_rec;

// The tutorial control messages (WM_USER+80 to WM_USER+110).
enum {
    TUT_MSG_FIRST = 1104,
    TUT_SHOW_PANEL = 1104,
    TUT_NOOP = 1105,
    TUT_SHOW_CURSOR = 1106,
    TUT_MENU_SCAN = 1107,
    TUT_END_LEVEL = 1109,
    TUT_TRACE_OFF = 1110,
    TUT_TRACE_ON = 1111,
    TUT_SAVE_STATE = 1112,
    TUT_SAVE_STATE_ONCE = 1113,
    TUT_SLOWER = 1114,
    TUT_FASTER = 1115,
    TUT_START_PENDING = 1117,
    TUT_COMBO_LIST = 1119,
    TUT_FOCUS_UNDER = 1121,
    TUT_DOUBLE_CLICK = 1122,
    TUT_MSG_LAST = 1134,
};

// Errors of a tutorial (tut_error).
enum {
    TUT_ERR_CURSOR = 1,   // a cursor target off the work area
    TUT_ERR_LIST = 10,    // no such list box
    TUT_ERR_HOTSPOT = 11, // no such toolbar hot spot (also: the program was deactivated)
    TUT_ERR_ENTRY = 12,   // no such list entry
    TUT_ERR_MENU = 20,    // the menu bar item was not found
};

constexpr int TUT_MAX_LINKS = 10; // nested levels below the topic's own script
constexpr int TUT_TEXT_SIZE = 1011;

extern float tut_pace;               // 0 to 1, higher is faster; above 0.99 reads as 0.99
extern unsigned char tut_error;      // the error that ends the tutorial, 0 none
extern unsigned char tut_last_error; // the error the last tutorial ended with
extern unsigned char tut_mod_keys;   // modifier bits of keys the tutorial holds down
extern unsigned char tut_trace;      // "\P" / "\p"
extern unsigned char tut_no_texts;   // "\R": texts are dropped from then on
extern int tut_depth;                // nested levels now open (0: the topic's own script)
extern char tut_text[TUT_TEXT_SIZE]; // the last quoted text
extern char tut_link_text[120], tut_link_word[64], tut_link_word2[64];
extern int tut_caption_count;
extern char tut_captions[4][80];
extern win_rec *tut_remembered; // the window "\@" remembered

// ---- Scripts and levels ---------------------------------------------------------------
// Opens "<tut_dir>/<topic>.tut" as level 0 (every earlier level closed).
// 1 when it was read.
int tutorial_open(const char *topic);
// Plays a script text as level 0 (tests, and "go.tut" written in memory).
void tutorial_open_text(const char *text);
// Plays another script as a nested level, marked (1 a panel link); 0 when
// ten levels are open already or the file cannot be read (the calling
// level goes on).
int tutorial_link(const char *name, int mark);
// Ends the innermost nested level when n > 0; 1 when one was ended.
int tutorial_unlink(int n);
void tutorial_close_files();
// The level the last panel link was followed from, for Back; -1 none.
int tutorial_back_level();

// ---- The reader ---------------------------------------------------------------------
// The milliseconds a step of base ms takes at the pace: (1 - pace) x base x 2.
int tutorial_delay(int base);
// Busy-waits tutorial_delay(n) rounds of five clock reads and then (1 -
// pace) times the calibrated reads per clock tick: the pause of a cursor
// move's step and of a drag the views play while a tutorial runs.
void tutorial_wait(int n);
// Reads a script text whole into events without playing it: keys and
// mouse buttons as their messages, control messages as their ids (lparam
// in param_l). Cursor moves give one MSG_MOUSEMOVE without a place.
// Returns the number of events written (at most max).
int tutorial_script_events(const char *text, journal_rec *out, int max);

// ---- Playback ------------------------------------------------------------------------
// Starts (or resumes after the panel) the journal playback of the open
// script; 1 when it runs.
int tutorial_hook_on();
void tutorial_hook_off();
// Resumes playback after the panel, without a delay before the next event.
int tutorial_hook_resume();
int tutorial_hook_running();
int tutorial_hook_proc(int code, journal_rec *ev);
// 1 for the control messages 1104 to 1134.
int is_tutorial_msg(unsigned id);
// Handles a control message for any window; returns 1 (swallowed).
intptr_t handle_tutorial_msg(win_rec *w, unsigned id, uintptr_t wparam, intptr_t lparam);
// The menu scan: a dummy menu item (10 to 17) reports where it lies; a
// dummy item chosen (commands 10 to 17) is where the cursor is.
void menu_scan_select(unsigned id, const struct rect_rec *r);
void tutorial_dummy_menu(unsigned id);
// Ends the whole tutorial at once ("Demo Break!").
void tutorial_break();

// ---- The panel, the chooser and the user's state (tutorial_panel.cpp) ---------------
extern win_rec *tutorial_chooser;       // "DEMAIN" while open
extern unsigned char tut_auto_continue; // the panel's auto-continue box
extern unsigned char tut_error_kind;    // reported at the next chooser: 2 cursor, 1 menu
extern unsigned char tut_state_saved;   // the user's settings and schedule are put aside

// Command 40144: opens the chooser (a pending topic starts instead).
void tutorial_chooser_open();
// Performs the checks, opens the topic's script and starts playback; 1
// when playing.
int tutorial_start(int level, const char *topic);
// Message 1117: starts the topic chosen in the chooser.
void tutorial_start_pending();
// The user's own double-click time, saved when the first tutorial started.
int tutorial_user_dclick();
// Ends a nested level (n > 0) or the whole tutorial (n 0: the panel took
// the hook off already; n < 0: take it off here).
void tutorial_stop(int n);
// Message 1104: the panel with the current text, modal; Continue resumes.
void tutorial_show_panel();
// Messages 1112 and 1113: the user's settings and schedule put aside and
// the sample opened (word's first letter: r, m, a or e).
int tutorial_save_state(int once, const char *word);
void tutorial_restore_state();
// While the panel is up: the user's clicks and keys in the main window
// post command 121 and are swallowed. 1 when swallowed.
int tutorial_input_filter(win_rec *w, unsigned msg);
// "You cannot %s while a help tutorial is running.", focus back to the panel.
void warn_tutorial_running(const char *action);
// Paints an owner-drawn button's caption as a link (mode 1 centred, <= 0
// that many pixels from the left).
int draw_button_label(win_rec *dialog, int id, const void *draw_item, int mode);
// Ends the tutorial without bringing the chooser back.
void tutorial_stop_quietly();
// 1 once after a tutorial ended normally: the chooser is to reopen.
int tutorial_reopen_due();
// The sample schedule's file name for the word given to "\-O".
const char *tutorial_sample_name(const char *word);
// Where the user's schedule waits while a tutorial runs.
void tutorial_tmp_path(char *out, int size);
