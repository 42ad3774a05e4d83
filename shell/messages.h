// Message boxes and questions in the program's own words.
//
// Every box is captioned "Tarvex Scheduler" unless said otherwise. A question
// clears `cancelled` before it asks; Cancel sets it, and callers test it after
// nested prompts. While `load_mode` is non-zero (loading, undo replay, request
// import) questions answer yes without being shown.
#pragma once

#include <cstdint>

#include "platform/rect.h"

extern unsigned char cancelled;   // the global cancel flag
extern const char *ask_caption;   // caption of the next question box; null: "Tarvex Scheduler"
extern int prompt_box;            // 1 while a message box is up
// Non-zero while an undo snapshot ('\1') or the body of a requests packet
// ('o') is read into the open document, and while an undo or redo step is
// applied: questions answer yes unseen and undo recording is off. Records
// are found by id and the open document is kept. Set by the reader's
// callers and left as they were.
extern unsigned char load_mode;

struct win_rec;

// The main window, owner of every box and timer; null until it exists.
extern win_rec *main_hwnd;

// A message box over owner with prompt_box raised while it is up; the button id.
int message_box(win_rec *owner, const char *text, const char *caption, int flags);
// An OK box over the focus window.
void msg_ok(const char *text);
// An OK box with its own caption; the button id.
int msg_ok_captioned(const char *text, const char *caption);
// The program's string id in an OK box: 1 "Could not open file.", 2 the
// cells that cannot be swapped. Returns the button id, 0 for an unknown id.
int msg_string_id(int id);
// The text of string id, or null.
const char *string_of_id(int id);
// A box with the caller's button and icon flags (48 the warning icon); the button id.
int msg_box_flags(const char *text, int flags);
// Yes/No/Cancel. answer (two bytes or more, or null) receives "y", "n" or "".
// Returns 1 for yes.
int ask_yes_no_cancel(const char *text, char *answer, int flags);
// Yes/No/Cancel with the question icon; 1 for yes, Cancel sets `cancelled`.
int ask_yes_no(const char *text);
// A yes/no question with its own caption and flags; 1 for yes.
int ask_yes_no_captioned(const char *caption, const char *text, int flags);

// The modifier keys now down: KEY_MOD_SHIFT (both low bits), KEY_MOD_CTRL
// and KEY_MOD_ALT.
enum { KEY_MOD_SHIFT = 3, KEY_MOD_CTRL = 4, KEY_MOD_ALT = 8 };
// While a tutorial plays the keys it holds down are added: held_mod_keys_hook
// (set by the shell) answers them, null none.
int key_modifiers();
extern int (*held_mod_keys_hook)();
// Non-zero when the virtual key is down.
int key_down(int vk);
// 1 when a key-down of that same key already waits in the queue (it stays
// there): a caller skips work while the key repeats.
int key_repeat_pending(int vk);
// The last mouse position in client coordinates.
extern point_rec mouse_pos;
// The mouse in window w's client coordinates into mouse_pos; returns x.
int cursor_client_pos(win_rec *w);
// The low and high words of a mouse message's lparam into mouse_pos.
void mouse_pos_from_lparam(intptr_t lparam);
// Removes every waiting mouse-button message (button down to wheel).
void drop_mouse_messages();
