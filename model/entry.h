// Typed entry into the cursor cell: the main road of the program.
#pragma once

#include <cstdint>

struct obj_rec;

extern unsigned char
    must_match_in_year; // block schedules: typed entries must match from the 29th day of the year
extern unsigned char rename_from_cell; // block schedules: text typed on a call or shift page renames the line
extern unsigned char entry_must_match; // the current edit must match the selection list
extern obj_rec *last_matched_obj;      // the record the last typed text matched, or null

// Forgets the last guarded entry: a new document starts without one.
void clear_typed_guard();
// Edits the cursor cell in place and enters the text (enter_typed_text).
void enter_cell_text();
// Enters a text typed into the cursor cell, as the in-place editor left it
// (end_code its end code): renames the row's record on the row heading,
// else finds or creates the entry and assigns it. Returns 1 when the
// schedule changed.
int enter_typed_text(const char *typed, int end_code);
// Renames the record to the text (or makes the text its abbreviation),
// asking first unless its name is a placeholder; on a block page a text
// that renamed nothing may be added to the list. Returns 1 when renamed.
int add_or_rename_entry(const char *text, obj_rec *r, int abbreviate, int no_add);
// On block pages with staff rows: the name is "<>", shorter than 3
// characters or holds a digit.
int is_placeholder_name(const char *name);

// What cell entry asks of the layers above the model, set by the shell at
// start (shell/layer_hooks.cpp); a null hook does nothing and answers 0.
struct entry_hooks_rec {
    // The InfoBox: whether it is open, and opening it (panels/box_open.h).
    int (*infobox_is_open)();
    int (*show_infobox)();
    // The General Setup box at its list of clinics (1) or services (0).
    int (*show_entry_setup)(int clinics);
    // Writing the cursor cell: an entry by id or by its text, and a text
    // that no entry matched (schedfile/paste_setter.h).
    int (*set_cursor_cell)(int id, const char *text, int prereq_check);
    int (*set_cell_by_entry_text)(const char *text);
    // The in-place editor on the cursor cell with the keystroke saver on or
    // off: 1 with the text typed and how the edit ended in *end_reason; and
    // the key the editor left to be handled after it (views/inplace_edit.h).
    int (*edit_cursor_cell)(char *text, int size, int keystroke_saver, uint8_t *end_reason);
    int (*forward_pending)();
    // A new empty row "<>" under a block page's last row, laid out and
    // drawn, the cursor on its heading (views/page_views.cpp).
    int (*add_empty_row)();
};
extern entry_hooks_rec entry_hooks;
