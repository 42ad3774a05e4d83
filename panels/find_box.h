// The find, replace and remove box: one modeless box in three modes
// (0 Replace "REPL", 1 Find "FIND", 2 Remove "REMV") that finds the next
// cell holding an entry, replaces it in one cell or everywhere, removes
// unused entries from their lists and searches note texts. It keeps no open
// flag and is not reopened at start.
#pragma once

struct win_rec;

enum {
    FIND_COMBO = 1093,
    FIND_REPLACEMENT = 1094,
    FIND_NEXT = 1095,
    FIND_REPLACE_ONE = 1096,
    FIND_REPLACE_ALL = 1097,
    FIND_REMOVE = 1098,
    FIND_REMOVE_ALL = 1099,
    FIND_NOTES_LABEL = 1501,
    FIND_NOTES = 1502,
    FIND_ALL_PAGES = 1083,
    FIND_XCOVER = 1084,
    FIND_ALL_ROWS = 1085,
    FIND_ALL_HOURS = 1086,
    FIND_ALL_YEAR = 1087,
};

enum { FIND_MODE_REPLACE = 0, FIND_MODE_FIND = 1, FIND_MODE_REMOVE = 2 };

extern win_rec *find_hwnd; // the box, null while closed

// Opens the box in a mode: an open box of another mode closes first, one of
// the same mode gets the focus. Returns 1 when it is open.
int show_find_mode(int mode);
int show_replace_box();
int show_find_box();
int show_remove_box();
// Ends the box.
void close_find_box();
// Fills the combo from the list of the cursor cell's kind (cross-cover
// groups in X-cover mode), sorted by name, "(blank)" last inside the grid,
// and selects the text (else "(blank)").
void fill_find_combo(win_rec *dialog, int item, const char *text);
// The Find next and Replace with commands (item FIND_NEXT or
// FIND_REPLACE_ONE); Replace all. Return 1 when they did something.
int find_next_command(int item);
int replace_all_command();
// find_mode and refresh_find_dialog: panels/refresh_boxes.h.
