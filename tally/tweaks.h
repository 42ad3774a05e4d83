// Tally tweaks: one shift moved from one person (the giver) to another
// (the receiver) to even out a tally column, kept in a list of its own
// with undo and redo (the program's undo stack is not used).
//
// A tweak names its line by id and keeps every day it changed; undo and
// redo write only while those days still hold what the tweak left, and a
// tweak whose line is gone is dropped.
#pragma once

#include <cstdint>

struct service_rec;
struct staff_rec;

enum { TWEAK_TEXT_SIZE = 120 };

struct tweak_rec {
    int32_t day_slot;           // day index given to the receiver
    int32_t row_index;          // the line's row when the tweak was made
    char text[TWEAK_TEXT_SIZE]; // the list's text
    uint8_t undone;             // 1 while undone
    uint8_t redo_mark;          // the walk of next_tweak stops here
    int16_t from_id, to_id;     // giver and receiver
    int16_t row_id;             // the line
    int16_t *days;              // the changed day indexes (local_alloc), day_count of them
    int32_t day_count;
    tweak_rec *next; // the next older tweak
};

extern tweak_rec *tweak_list;    // newest first
extern tweak_rec *tweak_sel;     // the selected tweak, or null
extern uint8_t tweak_sel_index;  // its place in the list, 255 none
extern unsigned char tweak_redo; // next_tweak answered for a redo
extern char tweak_message[420];  // the last explanation, "" none

// Weekday number of a tally column: 1-7 the weekday slots (when weeks
// start on Monday, column 7 is Sunday and the others add 1), above 7
// unchanged.
int tally_col_weekday(int col);
// Moves one shift of the cursor's tally column (column) from g to r: the
// receiver takes the slot where it fits best; without a receiver, a probe
// clears no_take_flag of everybody who could take one of g's shifts.
// Returns 1 when a tweak was made.
int auto_tweak_column(staff_rec *g, staff_rec *r, int column);
// The same for the cursor column.
int auto_tweak(staff_rec *g, staff_rec *r);
// The fill engine's tweak mode (fill_row while tweak_from_id is set).
// A day of the line being filled is a slot when the giver works it, it is
// not locked, it is of the dragged column's kind and the receiver is in
// its selection list: the giver is then taken out of the day and the
// list's size returned (the list stays built); 0 for any other day. The
// persons offered on the giver's days are marked as able to take one.
int tweak_slot_count(const service_rec *l, int index);
// Keeps a scored slot: the receiver's total minus the giver's (a day the
// statistics view leaves out of the tally is not kept).
void tweak_note_candidate(int index, float diff);
// Ends a tweak-mode fill of the line (fill_row_rec): puts its days back
// from the copy k taken before the fill, then gives the receiver the kept
// slot of the smallest difference and records the tweak; while the lines
// of a column are being tried, only remembers the best slot so far.
// Returns the days changed.
int place_best_tweak(int16_t *d, const int16_t *k);
// Pushes a tweak of the line from the day arrays after (d) and before (k)
// the move, or, without a change, writes the explanation. Returns 0.
int record_tweak(const int16_t *d, const int16_t *k, int slot);
// The tweak the Undo/Redo button acts on next (tweak_redo says which).
tweak_rec *next_tweak();
// Undoes or redoes the selected tweak, else next_tweak's. Returns 1 when
// the cells were written.
int undo_redo_tweak();
// Frees every tweak and empties the list and the selection.
void clear_tweaks();
// Clears the selection.
void clear_tweak_selection();
// Counts in the list.
int tweak_count();
