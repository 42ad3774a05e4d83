// The debug log and the ring of its last lines.
//
// term_printf formats a line with the log's own small printf, appends it to
// the debug log file "tarvex.dbg" when one is open (flushed at once, so the
// log survives a crash) and keeps the last 120 lines, cut to 78 characters,
// in a ring that the Terminal window shows newest first. The file is opened
// only when the environment variable DBG is set or the command line forces
// it (open_dbgf); without a file the ring is still filled.
//
// Conversions of term_printf: c, d, i, u and x take one 32-bit argument, s a
// text, f and g one double; the length letters l, ll and z make d, i, u and
// x take a long, a long long or a size_t; flags, width and precision may
// stand between "%" and the conversion, upper-case conversions work as
// lower-case ones, a
// text is written at most 600 characters long, and any other character
// after "%" ("%" and a blank included) is written as itself. A line holds
// at most 1,795 characters.
#pragma once

#include <cstdio>

#include "shell/messages.h" // drop_mouse_messages

struct win_rec;

enum {
    TERM_LINES = 120,     // lines of the ring
    TERM_LINE_SIZE = 80,  // bytes per ring slot
    TERM_LINE_CHARS = 78, // characters kept of a line
};

extern FILE *dbgf;                  // the open debug log, or null
extern char *dbgf_path;             // its path (heap text), or null
extern unsigned char term_off;      // while set, term_printf does nothing
extern unsigned char term_no_ring;  // while set, lines go only to the file
extern unsigned char term_no_file;  // while set, lines go only to the ring
extern win_rec *term_hwnd;          // the Terminal window, or null
extern void (*term_repaint_hook)(); // repaints the Terminal at once; set by the window while it exists
extern char term_ring[TERM_LINES][TERM_LINE_SIZE];
extern int term_line; // slot of the newest line, 0 to 119

// The developer-machine test's settings. All empty: the test is never true
// until a build configures them.
extern const char *dev_machine_user;   // compared with USERNAME, ignoring case
extern const char *dev_machine_domain; // compared with USERDOMAIN, ignoring case
extern const char *dev_machine_file;   // must open for reading

// printf-like: writes to the debug log file and the Terminal ring when the
// log is active; does nothing otherwise. Returns 0. The compiler checks each
// call's arguments against its format, so a conversion the log would read
// wrongly shows at build time.
int term_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Opens the debug log when DBG is set or settings.dbg_force has bit 2; 1 when the
// log is open after the call, 0 when it was open already or stays closed.
int open_dbgf();
// open_dbgf with bit 2 of settings.dbg_force set for the call.
int open_dbgf_forced();
// Closes the debug log file when one is open.
void close_dbgf();
// Ring line by age: 0 the newest, 119 the oldest; "" for an empty slot or
// an age outside 0-119.
const char *term_ring_line(int age);
// Empties the ring and repaints the Terminal.
void terminal_clear();
// True on a configured developer machine (see the settings above).
int is_dev_machine();

// ---- Waiting on the keyboard and the mouse ----

// Remove every waiting keyboard message (key down to dead character);
// drop_mouse_messages (shell/messages.h) the mouse-button messages.
void drop_key_messages();
// The left button is held and no left-button-up waits for the main window.
int button_still_down();
// The left button is held now.
int left_button_down();
// Unless records are being read: while the left button stays down,
// captures the mouse for the active window (once, when nothing has the
// capture) and dispatches the mouse messages; releases the capture it took.
void capture_while_button_down();
// While the key is held, dispatches keyboard messages; while waiting for
// Esc, `cancelled` is raised (and cleared afterwards). Returns the key's
// last state (bit 0x8000 while down).
int wait_key_release(int key);
