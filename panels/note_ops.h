// Notes and meetings: setting, finding, deleting, pasting and clearing the
// notes pinned to the days of a record, and the cursor lookups the note box
// and the menus use.
//
// A record's chain array holds NOTE_DAYS heads indexed by day index 1-1164.
// Outside the page's date row a day holds one note; on the date row (row 0
// of call and shift pages, whose notes belong to the page record) a day
// holds a list of meetings addressed by a 0-based position (`note_pos`).
#pragma once

#include <cstdint>

#include "model/notes.h"

struct obj_rec;

enum {
    NOTE_TEXT_MAX = 1340,      // characters the note box takes
    NOTE_FILE_TEXT_MAX = 1420, // characters of a note in the file, each CR written as two
    NOTE_SPAN_MAX = 255,       // the longest span a note may have
    NOTE_WEIGHT_COLOR = 5,     // the colour index of a tally-weight adjustment
};

// ---- Program-wide note state ----
extern obj_rec *note_row;            // the record whose notes the note box edits
extern int note_day;                 // the day index the note box edits
extern int note_pos;                 // position in the date row's list of meetings
extern uint8_t note_day_has_note;    // the note box's day had a note when last shown
// New notes take settings.note_new_private (as a publish byte, note_default_publish())
// and settings.note_default_color.
int note_default_publish();
extern uint8_t note_attach_person;   // notes typed on a shift go to the person working it
extern int note_plain_color;         // colour code of colour index 0 (50 at start)
extern int note_index_colors[5];     // colour codes of colour indexes 1-5 (a print run swaps them)
extern note_rec *last_note_set;      // the note the last note_set stored
extern note_rec *shift_note;         // the note of the person working the shift (fallback)
extern obj_rec *shift_note_owner;    //   and that person
extern obj_rec *note_attach_target;  // a pending attach target of the note box, or null
extern uint8_t note_clear_state;     // clearing old notes: 0 asking, 1 deleting, 2 deleting kept ones too
extern int note_clear_from;          // the first day index old notes are cleared from
extern obj_rec *note_edit_row;       // propagation: the row, day and note of the last edit
extern int note_edit_day;
extern note_rec *note_edit_note;
extern char note_edit_old[NOTE_TEXT_MAX + 1]; // the text before that edit

// ---- Records and chains ----

// Creates, replaces or deletes (empty text) the note of the record, or of
// the chain array given instead, on a day index 1-1164. On the date row of
// a page with a list position the note at that position is set; the same
// text already in the day's list is refused. Returns 0 when nothing was
// stored; else 1 or 2 (2: a new note that is no tally-weight adjustment).
int note_set(obj_rec *record, note_rec ***chains, int publish, int keep, int day, int colour, int span,
             int recipients, int start, int end, const char *text, int start_offset, int end_offset);
// The note covering a day: the day's own first note, or the nearest earlier
// day's first note whose span reaches it. Sets the note's start_day. Null
// when there is none or the day is out of range.
note_rec *note_at_day(note_rec **chains, int day);
note_rec *note_at_day(const obj_rec *record, int day);
// Unlinks and frees the note from its day's list; 1 when it was there.
int note_unlink(note_rec **chains, int day, note_rec *note);
// Removes every note of a chain array on day indexes first-last whose colour
// and text equal the note's (the note itself stays). Returns the count.
int note_delete_same(note_rec **chains, const note_rec *note, int first, int last);
// The colour code of a note: index 1-5 draw in 13, 49, 1, 12, 15; index 0 in
// the note colour setting, or 7 when plain (flag 1) and not printing.
int note_color(const note_rec *note, int flag);
// Cuts a note text to what the box takes and the file writes back whole
// (each CR counts twice, LFs not at all). Returns 1 when it cut.
int note_fit_text(char *text);

// ---- The cursor's note ----

// Decides the note box's row and day from the cursor: the person view's
// person, a pending attach target, the row's record (for a condensed
// service the member line holding the day), or on the date row the page.
// Returns 1 when a row was found.
int note_target();
// The day's note of note_row: on the date row the note at the list
// position (null past the list's end); null when none.
note_rec *note_at_index(int day);
// The note at the current list position of note_day.
note_rec *current_note();
// The cursor day's note of note_row, or else the note of the person working
// the shift. With publish 0 or 1 it sets the note's publish byte, redraws
// the cursor cell, refreshes the box and counts the change.
note_rec *cursor_day_note(int publish);
// 1 when the record (null: note_row), or the person in the cursor cell, has
// a note on the cursor day.
int cursor_has_note(obj_rec *record);
// On call and shift pages outside the person view: keeps the note of the
// person in the cursor cell as the fallback note; 1 when only that person,
// not note_row, has a note that day.
int shift_person_note();
// For the custom-shift-times box: the person view's person's note, a
// clinic page row's note without a clinic in the shown half-day, or the
// date row's note at the list position; null otherwise.
note_rec *cursor_person_note();

// ---- Commands ----

// Deletes the note at note_day of the record (null: the cursor's row); with
// Ctrl also the same note on the other days. Returns 1 when a note went.
int note_delete(obj_rec *record = nullptr);
// Clears the notes older than day index `end`: counts, asks (when `ask`)
// and deletes. Alt also removes kept notes; Ctrl starts at the view's first
// day. Returns the count deleted.
int clear_old_notes(int end, int ask);
// The end day index the note box's clear button passes: the smaller of the
// cursor day's and the one 60 days before today; with Ctrl 1161.
int old_notes_end(int ctrl);
// Pastes quick note `index` (0: the remembered copied note when the
// clipboard text matches it) onto the cursor day; with `apply` it is set,
// else only matched. Returns 1 when the note matched.
int note_paste(int index, int apply);
// Remembers the note copied with a cell, for note_paste(0).
void note_copy_remember(const note_rec *note);
// The remembered copied note's text, or null.
const char *copied_note_text();
// Repeats the note box's last edit: after a meeting note was edited, the
// other notes from the cursor day on whose text holds the old text get it
// replaced (with `apply`; without, it only counts them, so that the popup
// offers the repeat). Returns the count.
int draw_note_text(int apply);
