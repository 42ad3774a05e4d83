// The Content box ("CONT"): which rows each view of a page shows, which
// services count toward the tallies, which staff types the All Staff view
// lists, which lines a person works, the alpha-paging groups and the
// calendar-sync and notice services, over the view presets.
//
// One owner-drawn list toggles one per-record flag that the mode
// (content_mode) names; a row of small owner-drawn buttons switches modes,
// presets and options. The list is refilled only when what it was filled
// from changed, since every refresh of the views asks for it.
#pragma once

#include <cstdint>

#include "model/rows.h"

struct win_rec;
struct obj_rec;
struct staff_rec;

// Content modes (content_mode).
enum {
    CM_TABLE = 0,
    CM_CALENDAR = 1,
    CM_TALLIES = 2,
    CM_STAFFING = 3,
    CM_DIDACTIC = 6,
    CM_STAFF_TYPES = 7,
    CM_WORKS_AT = 9,
    CM_ALPHA = 10,
    CM_NOTIFY_FIRST = 11,
    CM_NOTIFY_LAST = 15,
    CM_ALT_PUBLISH = 16,
    CM_REMOVE_STAFF = -2,
};

// Control ids of the box.
enum {
    CONT_LIST = 1136,
    CONT_CLEAR = 1137,
    CONT_ALL = 1139,
    CONT_DIDACTIC = 1140,
    CONT_ROWS = 1141,
    CONT_TALLIES = 1142,
    CONT_PRESET1 = 1143, // to 1150
    CONT_PRESET8 = 1150,
    CONT_TYPES = 1209,
    CONT_ALPHA = 1210,
    CONT_SAME = 1211,
    CONT_LOCK = 1212,
    CONT_PASSWORDS = 1213,
    CONT_WORKS_AT = 1252,
};

extern win_rec *content_hwnd;    // the box, null while closed
extern uint8_t all_staff_rows;   // the all-staff view lists its rows in the box
extern int alpha_group;          // the alpha paging group being edited, 0 to 15
extern uint8_t notify_mode;      // the box edits a calendar-sync or notice flag
extern int notify_index;         //   which: content mode - 11
extern int content_list_changes; // bumped whenever a record is made or goes

// Opens the box in mode (0: the view's own), or focuses it and refills it
// in that mode when it is open. Returns 1 when the box is open afterwards.
int OpContBox(int mode);
// Closes the box (refused while a tutorial plays). Returns 1 when closed.
int close_content_dialog();
// The menu command: closes the box when open, else opens it.
void toggle_content_box();
// The works-at command on schedules without sites: the box in its
// works-at mode with the focus on its list, or, when it shows that mode
// already, closed. Returns 1 when the box is open after it.
int content_works_at_command();
// The column width the list's fitting settled on (0 before any fill).
int content_column_width();
// Sets the mode and refills the list (see the file's head): 0 the view's
// mode, -1 the mode that follows the view after a refresh, 2 the tallies
// where the page has them. Does nothing while the box is closed.
int fill_content_list(int mode);
// The next fill rebuilds the list even when its key did not change.
void content_force_refill();
// The procedure of the box; also that of the lists of the alternate
// publish box and the remove-staff prompt.
intptr_t content_dialog_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);

// The list's records, in list order (tests and the drawing): count and i-th.
int content_item_count();
obj_rec *content_item(int i);
// The check state the list shows for a record in the current mode.
int content_item_checked(obj_rec *r);
// The persons of the list while the box is open on the person view's list
// of persons, in list order: up to cap of them into out, and their count;
// -1 when the box is closed or its list is not that list.
int content_listed_people(staff_rec **out, int cap);
// A click on the list's i-th item, as the box handles it (mods: the
// KEY_MOD_ bits held). Returns 1 when something changed.
int content_click_item(int i, int mods);
// The X (clear all) and A (show or select all) buttons. Returns 1 when
// something changed.
int content_clear_all();
int content_show_all();
// A click on a preset or staff type button 1 to 8 with the modifiers.
int content_preset_click(int button, int mods);
// The tip of a preset button 1 to 8 as the box shows it.
int content_preset_tip(int button, char *out, int size);
