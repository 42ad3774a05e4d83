// The program's entry and start-up: the window classes, the main window at
// its saved place, the first schedule or the "STARTUP" welcome, and the one
// message loop with the accelerator table of the schedule's kind.
//
// win_main runs the three phases in turn; a test drives them one by one
// (app_start, app_handle_message or its own pumping, app_finish) so that it
// can watch the program between them.
#pragma once

#include "model/load_mode.h" // support_mode
#include "views/repaint.h" // quiet_load, raised while start-up opens its first file and boxes reopen

#include <cstdint>

struct win_rec;
struct menu_rec;
struct accel_rec;
struct msg_rec;

// shell_flags bits.
enum { SHELL_QUIT_POSTED = 1, SHELL_FINAL_PASS = 2, SHELL_LEAVE_LOOP = 4, SHELL_SESSION_END = 8 };

extern accel_rec *accel_table;                      // the table the loop offers main-window keys to
extern accel_rec *block_accel, *call_accel;         // "RSACC" and "GPACC"
extern menu_rec *block_menu, *call_menu, *cur_menu; // "RSMENU", "GPMENU", and the one set now
extern int rsnative_fmt;                            // the clipboard format "rsNative"
extern unsigned char shell_flags;
extern int busy_depth;              // raised around the start-up chain and the final shutdown
extern unsigned char min_start;     // started minimised
extern unsigned char setup_pending; // the initial data input of a new schedule is under way
extern win_rec *startup_hwnd;       // the "STARTUP" dialog while it is shown
extern unsigned char startup_loop_on, startup_guard, startup_shown;
extern unsigned char no_recent;    // the file opened or saved stays out of the recent-file list
extern char login_prefix[24];      // the first word of the web login and a blank

// The whole run: returns the exit code (the quit message's wparam), 0 when
// the classes or the main window cannot be made.
int win_main(const char *cmdline, int show_cmd);
// Entry steps up to a shown main window with its first schedule. Returns 1
// when the main window exists.
int app_start(const char *cmdline, int show_cmd);
// One pass of the loop for one message: the accelerator table for
// main-window keys, else translate and dispatch.
void app_handle_message(const msg_rec *m);
// The loop until the quit message or shell_flags bit 4; returns the exit code.
int app_message_loop();
// What follows the loop: the final shutdown pass and the main window's end.
void app_finish();

// Registers "rswc" (the main window, menu "RSMENU") and "simp" (tips and the
// Terminal window) and the clipboard format. Returns 1, 0 on failure.
int register_classes();
// Creates the main window at its saved place. Returns 1 when it exists.
int create_main_window(int show_cmd);
// The start-up work once the main window shows.
void start_after_window();
// Shows "STARTUP" until a schedule is open (not while it already runs).
// startup_dialog_run shows it and returns the chosen control id (ID_CANCEL
// when it was closed, -1 when it cannot be shown); null while the program has
// no dialogs. Tests put their own answer there.
extern intptr_t (*startup_dialog_run)();
// 1 when the welcome offers "Open last schedule": the last schedule's path
// names a regular file that can be read. 0 when there is none, it is gone,
// unreadable, or not a file (a folder, a device, a pipe), never waiting on it.
int last_schedule_offered();
void startup_dialog_loop();
// Applies settings.dbg_force: bit values 1 or 2 turn the debug log and the
// Terminal window on; otherwise both close (the log file stays where it is).
void set_debug_mode();
// Puts the menu and the accelerator table of the schedule's kind on the
// main window: block schedules "RSMENU" and "RSACC", call and shift
// schedules "GPMENU" and "GPACC". Nothing changes while no schedule is open.
void set_document_menu();

// A read of a schedule that runs longer than load_note_after_ms milliseconds
// puts "Reading the schedule, please wait..." with the lines read so far in
// the caption, shows the wait cursor and keeps the windows painted (from
// what they last drew; no message of the program runs meanwhile) until the
// read ends, when the caption is put back. The reader's progress hook.
extern int load_note_after_ms;
void load_note(int lines, int done);

// Whether the open document is this schedule's check-out file, opened at a
// start that shows no welcome dialog and runs no shutdown.
int editing_checkout_copy();
