// Message boxes and questions in the program's own words.
//
// Every box is captioned "Tarvex Scheduler" unless said otherwise. A question
// clears `cancelled` before it asks; Cancel sets it, and callers test it after
// nested prompts. While `load_mode` is non-zero (loading, undo replay, request
// import) questions answer yes without being shown.
#pragma once

extern unsigned char cancelled;   // the global cancel flag
extern const char *ask_caption;   // caption of the next question box; null: "Tarvex Scheduler"
extern int prompt_box;            // 1 while a message box is up

// An OK box over the focus window.
void msg_ok(const char *text);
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
int key_modifiers();
