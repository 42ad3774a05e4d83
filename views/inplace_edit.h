// The in-place text editor drawn over the grid.
//
// Typing into a cell, or editing a page title, opens a small rich-text
// editor at the place of the text. It runs its own message loop until the
// text is accepted or the edit is left, keeps its own caret and selection,
// and edits the inline markup (^{..} superscripts, _{..} subscripts, the
// \Bo/ \It/ \Ul/ style escapes). It knows nothing about cells: the caller
// gives a buffer and a place and reads how the edit ended.
#pragma once

#include <cstdint>

#include "model/rect.h"
#include "platform/queue.h"

struct win_rec;

// How the last edit ended (editor_end_reason).
enum editor_end_code {
    EDIT_END_DONE = 0,  // accepted or cancelled
    EDIT_END_ENTER = 1, // Enter
    EDIT_END_DOWN = 2,
    EDIT_END_UP = 3,
    EDIT_END_CLICK = 4, // a press outside the text
    EDIT_END_TAB = 5,   // Tab, or Right at the end of a matched text
    EDIT_END_LEFT = 6,  // Left at the start of a matched text
};

// The run state editor_drawing (views/text_layout.h) takes: 1 running, 2
// running with a completion shown, 0 ended, 255 left by an outside message.
enum { EDITOR_LEFT = 255 };

// Alignment argument: 3 left end at x, 2 centred on x, other values right end at x.
enum { EDIT_ALIGN_CENTRE = 2, EDIT_ALIGN_LEFT = 3 };

extern char *editor_text;          // the working text while the editor runs
extern int editor_capacity;        // the caller's size less one: the last index the caret reaches
extern uint8_t editor_end_reason;  // editor_end_code of the last edit
extern uint8_t editor_insert;      // 1 insert (the start value), 0 overwrite
extern uint8_t editor_mouse_sel;   // 0 none, 1 selecting with the mouse, 2 selection finished
extern uint8_t editor_forward;     // the message that ended the editor waits to be passed on
extern msg_rec editor_last_msg;    // the last message the editor handled
extern win_rec *editor_hwnd;       // the window that had the focus when the editor started
extern uint8_t keystroke_saver_on; // the caller's keystroke-saver option for this edit
extern int typed_match_count;      // what the InfoBox reported for the typed text (+100 when Tab ended)
extern rect_rec editor_damage;     // the union of the text boxes drawn, for the caller to repaint

// Edits text (a buffer of at least size + 1 bytes) in place at (x, y) with
// the colour codes fg on bg; align as above. keep leaves the buffer's tail
// untouched and makes Escape always restore the caller's text; pressed says
// a mouse press opened the editor. Returns when the editor has ended; the
// result is written back into text. Returns 1 unless Escape (or the focus
// going to the InfoBox list) cancelled the edit; an edit left by a key or
// a click keeps its text, and the message waits in editor_forward. Out of memory
// for its work arrays: logs "0edmem" and returns 0 with the text unchanged.
int edit_text_inplace(char *text, int x, int y, int size, int fg, int bg, int align, int keep, int pressed);
// Offered every message of the window the editor runs over; returns 1
// when the editor used it.
int editor_key_handler(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);
// After the editor ended by an outside message: sends it on (when an end
// reason is set) or posts it; a left press whose button is already up gets
// its release posted too. Clears editor_forward. Returns 1 when it passed
// a message on.
int editor_forward_pending();
// The cursor cell becomes the edit field (colour 14) and the editor runs
// at its text point with colours 15 on 14, centred (aligned for the
// calendar in calendar format). Returns what edit_text_inplace returns.
int edit_cursor_cell(char *text, int size);
// The page title is edited where it is centred, colours 15 on 16.
int edit_title_text(char *text, int size);
// The InfoBox's report on a typed text (its match count), set by the shell;
// while it is null nothing matches.
extern int (*infobox_match_hook)(int cell_kind, const char *text);
