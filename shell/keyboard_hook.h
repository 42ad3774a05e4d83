// The program-wide keyboard hook: tool boxes do not get the main window's
// accelerators, so the hook routes Esc, Enter, Ctrl+S and a few other keys
// to whichever box is active.
#pragma once

#include <cstdint>

#include "shell/ask_dialog.h" // question_box

struct hook_rec;
struct win_rec;

extern hook_rec *kbd_hook;    // installed after the main window exists
// question_box: shell/ask_dialog.h.

// The hook procedure: returns 1 to swallow the key, 0 to let it pass.
intptr_t keyboard_hook(int code, uintptr_t key, intptr_t flags);
void install_keyboard_hook();
void remove_keyboard_hook();
