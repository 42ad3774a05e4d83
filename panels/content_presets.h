// Switching view presets, and the Content box's rules about which modes
// and views have presets; the same-services option of table and calendar
// views; the grouping of same-name lines that the box lists as one item.
#pragma once

#include "model/view_presets.h"

struct obj_rec;
struct service_rec;
struct staff_rec;

// Switches presets. mask 99: preset is a setup code (preset & 7, kind
// preset / 8); else the held modifier keys that mask lets through choose
// the kind (Shift 2, Ctrl+Shift 3, Ctrl or Alt 1, none 0). redraw < 0 only
// loads the current preset's flags; 0 switches and refreshes the boxes and
// the title; > 0 also recomputes the statistics view's tallies, keeps the
// cursor on the page and redraws. Returns 1 when it switched, 0 when the
// preset and kind were already current.
int select_view_preset(int preset, int mask, int redraw);
// The same with the modifier bits given (KEY_MOD_ values; -1 with a setup
// code in preset).
int switch_view_preset(int preset, int mods, int redraw);
// The calendar-position slot of a preset and kind (0 to 13): a switch
// keeps the calendar's first shown column and row for the slot it leaves
// and puts back those of the slot it enters.
enum { CAL_PRESET_SLOTS = 14 };
int calendar_preset_slot(int preset, int kind);
// Forgets every page's kept calendar positions (a new document).
void forget_calendar_positions();
// The preset kind that modifier bits choose.
int preset_kind_of_mods(int mods);
// view_preset + 8 * view_preset_kind + 1: the setup shown (1 to 32).
int setup_number();
// 1 for modes 0, 1, 3 and 10, and for mode 2 where tally presets apply.
int content_mode_has_presets();
// 1 when the page shows services outside the person view, in the
// statistics view where tally presets apply, or on a block page.
int views_have_presets();
// For each preset of kind 0, 1 when the current page's rows are partly
// shown and partly hidden in the current view under it.
void preset_is_mixed(uint8_t out[8]);

// The rows the current page can show in its view, shown or hidden, in page
// order, into rows (room for max + 1, null-ended). Returns their number.
int collect_page_rows(obj_rec **rows, int max);
// The flag block of any record that has one (persons, services, lines,
// clinics, staff types), null for others.
view_content_rec *record_view_content(obj_rec *r);

// The same-services option: makes the other view's flags and titles equal
// the current view's for every line and every preset. turning_on asks
// first on a difference (No turns the option off) and says so when both
// views agreed already. Returns 1 when anything was copied.
int sync_table_calendar(obj_rec *lines, int turning_on);

// Numbers the groups of same-name lines with equal times (group_no from 1)
// when the schedule has many copies of few lines; clears every line's
// grouping first. Returns the number of groups.
int group_same_name_lines();
// When the line's service consists of identical copies of it (same trimmed
// name, times and, by person, membership in the person's excluded lines),
// their count; else 0. Always 0 in block schedules and for lines of a
// combined service.
int line_group_count(service_rec *line, staff_rec *person, int by_person);
