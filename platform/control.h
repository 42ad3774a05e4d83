// Native controls of the dialogs: static texts, buttons, check boxes,
// radio buttons, group boxes, edit fields, list boxes, combo boxes and
// trackbars, each a child win_rec with its numeric control id.
//
// A control tells its parent what the user did the way the desktop's
// controls do, synchronously: MSG_COMMAND with the control id in the low
// word of wparam, the notification code in the high word and the control in
// lparam; MSG_DRAWITEM (lparam a draw_item_rec, platform/menu.h) for an
// owner-drawn button or list item; MSG_HSCROLL for a trackbar. Changes the
// program makes itself tell nothing, except an edit field's text, which
// tells EDIT_CHANGE however it changed (callers guard with a flag of their
// own, as the desktop's edit fields behave so).
//
// Dialog templates (platform/dialog.h) make the controls; create_control
// makes one by hand. Texts are the program's Windows-1252 bytes; in button,
// static and group texts "&" marks the mnemonic letter and "&&" is an "&".
#pragma once

#include <cstdint>

#include "platform/menu.h"
#include "platform/rect.h"
#include "platform/window.h"

// While a control asks its parent to paint an owner-drawn item: the control
// and the item's top left in the control's client area (the item paints
// into a canvas of its own from 0, 0), null and 0, 0 otherwise.
extern win_rec *owner_draw_control;
extern point_rec owner_draw_origin;

// Kinds of control (the class names are "BUTTON", "STATIC", "EDITBOX",
// "LISTBOX", "COMBOBOX", "TRACKBAR", "TABSTRIP"; scroll bars are the window layer's "SCROLLBAR").
enum {
    CTL_STATIC = 1,
    CTL_BUTTON,    // push button
    CTL_CHECK,     // check box (checks itself when clicked)
    CTL_RADIO,     // radio button (checks itself, clears the others of its group)
    CTL_GROUP,     // group box: a frame with a title
    CTL_EDIT,      // edit field, one line or several
    CTL_LIST,      // list box
    CTL_COMBO,     // combo box
    CTL_TRACKBAR,  // horizontal slider
    CTL_SCROLLBAR, // scroll bar used as a spinner
    CTL_TAB        // tab strip: one tab per page of a box
};

// Control styles (the low bits of create_control's style; STYLE_ bits of
// platform/messages.h may be added).
enum : uint32_t {
    CS_DEFAULT = 0x0001,    // push button: the default button (Enter presses it)
    CS_OWNERDRAW = 0x0002,  // button, list or combo items painted by the parent
    CS_MULTILINE = 0x0004,  // edit: several lines
    CS_PASSWORD = 0x0008,   // edit: typed characters masked
    CS_READONLY = 0x0010,   // edit: not to be changed by the user
    CS_SORTED = 0x0020,     // list, combo: entries kept in alphabetical order
    CS_DROPLIST = 0x0040,   // combo: a list to choose from, no edit field
    CS_GROUPSTART = 0x0080, // radio: starts a new group
    CS_WRAP = 0x0100,       // static: wraps its text over several lines
    CS_NUMBER = 0x0200,     // edit: digits only
    CS_VERT = 0x0400,       // scroll bar: vertical
    CS_CENTER = 0x0800,     // static: centred text
    CS_MULTISEL = 0x1000,   // list: several entries may be selected, each click toggles one
};

// Notification codes (high word of MSG_COMMAND's wparam).
enum {
    BUTTON_CLICKED = 0,
    LIST_SELCHANGE = 1,
    LIST_DBLCLK = 2,
    LIST_SETFOCUS = 4,
    LIST_KILLFOCUS = 5,
    COMBO_SELCHANGE = 1,
    COMBO_DBLCLK = 2,
    COMBO_SETFOCUS = 3,
    COMBO_KILLFOCUS = 4,
    COMBO_EDITCHANGE = 5,
    COMBO_DROPDOWN = 7,
    COMBO_CLOSEUP = 8,
    TAB_SELCHANGE = 1,
};
// Check states.
enum { CHECK_OFF = 0, CHECK_ON = 1 };
// Answer of the list and combo calls when there is no such entry.
enum { LIST_NONE = -1 };

// Makes a control of a kind as a child of parent (a drawn window: a dialog
// or any window of the program), at x, y with that size in the parent's
// client coordinates. Returns the control, null when it cannot be made.
win_rec *create_control(int kind, int id, const char *text, uint32_t style, int x, int y, int width,
                        int height, win_rec *parent);
// The kind of a control (CTL_), 0 for any other window.
int control_kind(win_rec *ctl);
// A control's style (CS_ bits and the STYLE_VISIBLE / STYLE_DISABLED state),
// 0 for any other window.
uint32_t control_style(win_rec *ctl);
// Changes a control's style: what the kind can change while it is shown
// takes effect at once (an edit's masking and read-only state, a static's
// centring and wrapping, visibility, enabling); the other bits are kept
// and read back. Returns 1, 0 for a window that is no control.
int control_set_style(win_rec *ctl, uint32_t style);

// ---- Buttons -----------------------------------------------------------------------
int button_get_check(win_rec *ctl); // CHECK_ON / CHECK_OFF
void button_set_check(win_rec *ctl, int state);
// Clicks a button as the user would: it checks itself (check box, radio)
// and tells its parent BUTTON_CLICKED.
void button_click(win_rec *ctl);

// ---- Edit fields ---------------------------------------------------------------------
// Longest text the user may type (0: no limit).
void edit_limit_text(win_rec *ctl, int limit);
// Selects from start to end (end < 0: to the end; start < 0: no selection,
// caret at the end).
void edit_set_sel(win_rec *ctl, int start, int end);
// The selection's start and end; returns 1.
int edit_get_sel(win_rec *ctl, int *start, int *end);

// ---- List boxes and combo boxes (the same calls serve both) ------------------------------
void list_reset(win_rec *ctl);
// Paints every entry of an owner-drawn list again (its marks changed).
void list_redraw(win_rec *ctl);
// Adds an entry: at its alphabetical place with CS_SORTED (case ignored),
// else at the end. Returns its index.
int list_add(win_rec *ctl, const char *text);
// Inserts an entry at index (< 0 or past the end: at the end); returns its index.
int list_insert(win_rec *ctl, int index, const char *text);
// Removes an entry; returns the entries left, LIST_NONE for a bad index.
int list_delete(win_rec *ctl, int index);
int list_count(win_rec *ctl);
// The entry's text (at most size-1 bytes and a NUL); returns its length, LIST_NONE for a bad index.
int list_get_text(win_rec *ctl, int index, char *buf, int size);
// Each entry carries a value of the program's (0 until set).
int list_set_data(win_rec *ctl, int index, intptr_t data);
intptr_t list_get_data(win_rec *ctl, int index);
// The selected entry, LIST_NONE for none; list_set_sel(LIST_NONE) clears the selection.
int list_get_sel(win_rec *ctl);
int list_set_sel(win_rec *ctl, int index);
// The first entry from after `after` (-1: from the start) whose text begins
// with text (case ignored); exact 1 asks for the whole text. LIST_NONE for none.
int list_find(win_rec *ctl, int after, const char *text, int exact);
// Selects the entry list_find finds; returns its index or LIST_NONE (the selection stays).
int list_select_string(win_rec *ctl, int after, const char *text);
// The rectangle of an entry in the control's client coordinates (for a
// combo box, of the open list); 0 when it is not shown.
int list_item_rect(win_rec *ctl, int index, rect_rec *r);
// Height of the entries (owner-drawn lists ask their parent with MSG_MEASUREITEM).
int list_set_item_height(win_rec *ctl, int height);
int list_get_item_height(win_rec *ctl);
// Several-entry lists (CS_MULTISEL): selects (on 1) or deselects one
// entry without telling the parent; 1 when the entry exists.
int list_select_item(win_rec *ctl, int index, int on);
// 1 when the entry is selected.
int list_is_selected(win_rec *ctl, int index);
// The index of the first entry shown at the top, LIST_NONE for an empty list.
int list_top_index(win_rec *ctl);
// Opens or closes a combo box's list.
void combo_show_list(win_rec *ctl, int show);

// ---- Tab strips ----------------------------------------------------------------------------
// The user picking a tab tells TAB_SELCHANGE; tab_set_sel tells nothing.
void tab_reset(win_rec *ctl);
// Inserts a tab at index (< 0 or past the end: at the end); returns its index.
int tab_insert(win_rec *ctl, int index, const char *text);
int tab_count(win_rec *ctl);
// The chosen tab, LIST_NONE for none.
int tab_get_sel(win_rec *ctl);
int tab_set_sel(win_rec *ctl, int index);
// A tab's rectangle in the strip's client coordinates; 0 for a bad index.
int tab_item_rect(win_rec *ctl, int index, rect_rec *r);

// ---- Trackbars ----------------------------------------------------------------------------
void trackbar_set_range(win_rec *ctl, int min, int max);
void trackbar_set_pos(win_rec *ctl, int pos);
int trackbar_get_pos(win_rec *ctl);
