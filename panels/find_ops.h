// The work behind the find, replace and remove box: replacing an entry by
// another over the day arrays, finding and removing unused rotations and
// clinics, removing every person of a staff type, searching note texts, and
// giving residents another staff type.
#pragma once

#include <cstdint>

#include "model/rect.h"

struct obj_rec;
struct staff_rec;

// Options of the box (check boxes 1083-1087), the bytes of the settings
// block that keep them between runs.
extern uint8_t &find_all_pages; // search and replace on every block page
extern uint8_t &find_xcover;    // work on the cross-cover layer
extern uint8_t &find_all_rows;  // clinic layer: every row
extern uint8_t &find_all_hours; // clinic layer: every half-day layer
extern uint8_t &find_all_year;  // clinic layer: every day

enum {
    UNUSED_CLINICS_MAX = 100,
    UNUSED_SERVICES_MAX = 200,
    UNUSED_TEXT_MAX = 1060, // the removal question names entries while it stays under this
    LINE_USE_MIN = 30,      // a call service's lines used on more days than this keep it
    LINKED_LINE_USE = 100,  // a line linked to another group's schedule counts as this many days
};

// Replaces key by value on day indexes 1-1164 of the array; 1 when any changed.
int replace_in_days(int key, int value, int16_t *days);
// Every person of the page's staff type (every person with all pages) gets
// key replaced by value in the day array (the cross-cover array with the
// X-cover option). Returns 1 when anything changed.
int replace_in_staff(int key, int value);
// Every row of the page (and a condensed master's member lines) gets key
// replaced by value over the page's days. Returns 1 when anything changed.
int replace_on_lines(int key, int value);
// Clinic half-day values equal to key without their flag bits become value
// with those bits kept: on the cursor row or every row, the shown layer or
// every layer, the page's days or the whole year. Returns the count changed.
int replace_clinic(int key, int value);

// Finds the rotations (any kind but 9) or clinics (9) nobody works. Mode
// above 0 only counts; 0 asks before removing, -1 does not ask. Only the
// entries the question names are removed. Returns how many were found.
int collect_unused_items(int kind, int mode);
// The ids collect_unused_items found last, and their count.
extern int unused_ids[UNUSED_SERVICES_MAX];
extern int unused_count;

// Deletes every staff record of the type; returns the count.
int delete_staff_of_type(int type);
// Asks (mode below 0: answers Yes) and deletes all staff of the type with
// one undo step; mode above 0 then adds an empty row and lays the view out.
// Returns 1 for Yes.
int clear_page_staff(int type, int mode);

// Moves the cursor to the next cell whose note holds the text (ignoring
// case), from the cursor on, row by row, day by day, wrapping. Returns 1
// when found; "String not found!" goes to the debug log otherwise.
int search_notes(const char *text);

// Gives the cursor row's resident (or the selected residents) staff type
// `type`, after asking, as one undo step. Returns the count moved.
int move_staff_to_page(int type);
// Gives every person of the current page's staff type the type, asking
// whether to clear their schedules. Returns the count moved.
int move_all_staff_to_page(int type);
