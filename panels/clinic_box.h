// The clinic scheduling box ("HALFD"): one person's days as week rows of
// seven day cells, with the week's dates and rotation. Clinics move between
// days and halves by dragging, requests stretch or move by their ends,
// Delete removes the selected half or request, the keys step a day cursor,
// "+" adds a request and "a" / "p" open the add-clinics box for the day.
// The box follows the person of the current row.
#pragma once

#include <cstdint>

#include "model/records.h"

struct win_rec;

enum {
    HALFD_LIST = 1180, // the week list
    HALFD_DATE = 1184, // the date label
    HALFD_ON = 1181,   // the "On" label
    HALFD_PLUS = 1139,
    HALFD_AM = 1143,
    HALFD_PM = 1144,
};

// Selection kinds.
enum { HALFD_SEL_NONE = 0, HALFD_SEL_HALF = 1, HALFD_SEL_REQUEST = 2, HALFD_SEL_RANGE = 4 };

extern win_rec *halfd_hwnd;
extern int halfd_day;                       // the box's own day (a day index), 0 none
extern int week_list_first, week_list_last; // the listed weeks' first and last day index
extern uint16_t halfd_cells[DAY_ARRAY_LEN]; // the loaded person's flag words by day index
extern uint16_t halfd_marks[DAY_ARRAY_LEN]; // their marks
extern int halfd_sel_kind;
extern int halfd_person_id; // the loaded person, 0 none

int open_clinic_box();
// n > 0 installs the box's mouse hook on its week list (once); n <= 0
// removes it.
void clinic_box_hook(int n);
void close_clinic_box();
// The refresh-all hook: follows the current row's person. Returns 1 while open.
int clinic_box_refresh();
// Loads the person's cells (with repaint the changed days are repainted).
void clinic_box_load(staff_rec *person, int repaint);
// Repaints what shows clinics after they changed (the person's row, or all).
void clinic_box_repaint(staff_rec *person);
// Forgets every person's drawn clinic items so that they are computed again.
void clear_clinic_cache_keys();
// Fills the list with one entry per week of the staff type's block page
// (the calendar year without one): "%d-%d" of the week's first day, with
// span > 0 " to " and the last of span + 1 days, with a person a tab and
// the week's rotation; item data the week's first day index. Returns the
// number of weeks.
int fill_week_list(int staff_type, win_rec *list, int span, const staff_rec *person);
// Marks count days from first (day indexes) as the add-clinics box's range.
void mark_halfd_range(int first, int count);
// Moves a clinic of the person from day index `from`, half 0 AM / 1 PM /
// 2 evening, to day `to` (0: deletes it) and half `to_half`. Returns 1 when
// something changed.
int move_clinic_slot(staff_rec *person, int from, int half, int to, int to_half);
// The box's keys while it is active; 1 when taken.
int clinic_box_key(unsigned key);
// A selection at a point of the week list (client pixels); null clears it.
void clinic_box_select(const int *point, int shift);
// The day index under a point of the week list, 0 none; *lower set when the
// point lies below the cell's middle.
int halfd_day_at(int x, int y, int *lower);
// A mouse message at a point of the week list (client pixels), as the
// box's mouse hook hands it on: presses select and start drags, moves drag
// or show the date, the release drops. 1 when taken.
int clinic_box_mouse(unsigned message, int x, int y, int shift);
// The hover text of the week list where the pointer last moved: the status
// text of the day under it, or in block schedules over a week's rotation
// "name:  note". Returns 1 when there is one.
int clinic_box_hover_text(char *out, int size);
// The width of one day cell of the week list, in pixels.
int halfd_cell_width();
