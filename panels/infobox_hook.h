// The InfoBox's side of the edit hook: the keys of its hooked fields, and
// the paste of several clipboard lines into one field of several people.
#pragma once

#include <cstdint>

// A key of the keyboard hook while the edit hook is on (flags bit 31 set
// on release). Returns 1 to swallow it.
int edit_hook_key(uintptr_t key, intptr_t flags);
// A mouse message while the edit hook is on; 1 to swallow it.
int edit_hook_mouse(unsigned message);
// 1 when the clipboard text holds more than one line.
int multiln_cbtext();
// 1 for a carriage return or a line feed.
int is_line_end(int ch);
// Pastes the clipboard's lines into the hooked field, one line per person,
// as one undo step that counts a change. Returns the lines pasted.
int multiline_paste();
