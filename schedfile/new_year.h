// The next year: moving the open schedule on to cover the next year (or
// back by one), opening the next year's file instead, and the software
// update.
//
// A schedule covers a fixed window of day indexes. Advancing keeps staff,
// services, lines, rules and settings, moves every day-indexed value to its
// new day index, and continues the weekly, alternate-week, monthly and
// holiday patterns and recurring notes of the closing weeks into the new
// year. Call and shift schedules that span fewer than three years are
// extended instead of moved. Persons without assignments in the new year
// can be removed.
#pragma once

#include <cstdint>

struct obj_rec;
struct note_rec;
struct win_rec;

extern unsigned char converting_back; // set only while start_next_year runs in mode 1

// mode 0 advances with questions, 1 converts back one year, 3 advances
// without questions, 4 splits the year on screen off a multi-year
// schedule. Ctrl and Shift held (outside mode 1) run mode 1. Returns 1
// when the schedule was converted; `cancelled` when a question stopped it.
int start_next_year(int mode);

// Moves a day-indexed array of 1165 values by days (negative: back); the
// owner's id in element 0 stays. Nothing for null.
void shift_year_array(int16_t *array, int days);
// The same for a table of note chains; chains moved out are released.
void shift_note_array(note_rec **chains, int days);
// Continues weekly and every-other-week values of November to January
// into the new year (new_year_first: day index of 1 January of it).
void extend_weekly_patterns(int16_t *array, int new_year_first);
// Puts a value held on (nearly) every holiday of November and December on
// every holiday of the new year.
void extend_holiday_constant(int16_t *array, int new_year_first);
// Finds the recurrence of the notes of November (state 1 weekly, 2 every
// other week, 12 monthly) and repeats them into the new year.
void mark_recurring_notes(note_rec **chains, int new_year_first);
void repeat_recurring_notes(note_rec **chains, int new_year_first);
int note_state(const note_rec *note);
// 1 when a note of the chain has the same text, times, span, colour and kind.
int note_in_list(const note_rec *chain, const note_rec *note);

// Marks the persons (ids below 1200) that no line holds from three days
// before the new year on and offers their removal when there are more than
// the limit allows. The number of persons without assignments (0 when
// cancelled).
int zap_unused_staff(int limit, int mark_notes, int new_year_first);

// The checks before moving into a year, the advance to the next year, and
// the opening of a year's file.
int advance_year_check(int year, int show_window, int arg, int flags);
int advance_to_next_year();
int advance_year(int year, obj_rec *record, int a, int b, int c);
int open_year_file(int year, int flags, const char *text);

// Help > Update: the save prompts of every open year, a backup copy, then
// the installer of the next year (fetched through the web client).
int update_software();
int ask_update_software(const char *service_text);

// The boxes of this file, a seam for tests: when set, it answers for the
// dialog named (ZAPSTAFF, OPNYF, CVTDRES, YEARASK) with the button id it
// returns instead of showing it.
extern intptr_t (*new_year_dialog_hook)(const char *name, const char *text);
