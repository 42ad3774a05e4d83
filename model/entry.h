// Typed entry into the cursor cell: the main road of the program.
#pragma once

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
