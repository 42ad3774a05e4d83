// Dialog control helpers: filling combo and list boxes from the store's
// lists, writing numbers, dates and times of day into controls only when
// their text really changes, reading them back, enabling controls, and the
// edit-field mouse hook.
//
// Refresh routines run after every change, so every writer here leaves a
// control alone when it already shows the text: the boxes do not flicker
// and a field that did not change keeps its caret and selection.
#pragma once

#include <cstdint>

struct win_rec;
struct obj_rec;

extern const char *list_skip_marker;    // fill_combo leaves out the entry that is this very text
extern int list_type_filter;            // fill_node_listbox: 0 none, -1 negative types only, else that type
extern unsigned char list_side_too;     // fill_node_listbox also walks the linked schedule's staff
extern unsigned char spin_wrap;         // spin_item_value wraps instead of clamping
extern unsigned char item_text_setting; // 1 while set_item_number writes (edit-change handlers ignore it)
extern const char *long_time_format;    // replaces the long time-of-day format for one call
// The edit-field mouse hook's state.
extern unsigned char edit_hook_on;
extern int edit_item, edit_hook_state;

// ---- Filling lists (a missing control: null, nothing done) ----------------------------
win_rec *fill_combo(win_rec *dialog, int item, const char *const *texts, obj_rec *list_head);
win_rec *fill_combo_fmt(win_rec *dialog, int item, obj_rec *first, const char *format, obj_rec *selected);
win_rec *fill_number_combo(win_rec *dialog, int item, int from, int to, int step, const char *format);
win_rec *fill_combo_list(win_rec *dialog, int item, obj_rec *list_head);
win_rec *fill_node_listbox(win_rec *dialog, int item, obj_rec *list_head);
// One entry with its item data; its index (-1 without the control).
int add_combo_item(win_rec *dialog, int item, intptr_t data, const char *text);

// ---- Writing and reading controls -------------------------------------------------------
// Writes the text only when it differs from what the window shows (at most
// 419 characters compared); 1 when it wrote.
int set_text_if_changed(win_rec *window, const char *text);
void enable_if_changed(win_rec *window, int enable);
int enable_children(win_rec *window, int enable);
void invalidate_item(win_rec *dialog, int item);
void invalidate_item_noerase(win_rec *dialog, int item);
// Writes the value (format default "%d") and selects all the text.
int set_item_number(win_rec *dialog, int item, int value, const char *format);
// The leading decimal number of the item's text, 0 when there is none.
int get_item_int(win_rec *dialog, int item);
// The selected entry's text, or the combo's edit text when none is
// selected (buffer of 80 bytes); returns the selected index, -1 none.
int get_combo_text(win_rec *dialog, int item, char *buffer);
// A day number as a date: flag 8 month/day, else month/day/year; flag 1
// adds ", weekday"; flag 2 puts prefix before it.
int set_item_date(win_rec *dialog, int item, int day, int flags, const char *prefix);
// Moves *value by step within min..max (wrapping with spin_wrap) and shows
// it in item; 1 when it changed.
int spin_item_value(win_rec *dialog, int *value, int step, int item, int min, int max, const char *format);
// A quarter-hour time of day as text into out (24 bytes): style 4 "07:30",
// 1-3 "7:30p", 0 "7:30 am" (with prefix: "- " / "To " before it). Returns
// the length written.
int format_time_of_day(int slot, char *out, int prefix, int style, int five_minutes);

// ---- The edit-field hook ----------------------------------------------------------------
// n > 0 installs it, n <= 0 removes it; 1 when the state changed.
int edit_hook(int n);
