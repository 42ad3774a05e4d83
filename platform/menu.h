// Menus, popup menus and accelerator tables.
//
// A menu is a menu_rec: a menu bar or a popup, a list of items each with a
// command id (or a sub-menu), a text and state flags. Texts are the
// program's bytes; "&" marks the mnemonic letter ("&&" a literal ampersand)
// and a tab starts the right-aligned shortcut column ("&Save\t^S").
//
// The window a menu belongs to is told what happens: MSG_INITMENUPOPUP
// (wparam the popup, lparam its position in its parent menu) is sent just
// before a drop-down opens, so the program can rewrite it; a chosen item
// posts MSG_COMMAND with its id in wparam's low word (high word 0, lparam 0).
// Owner-drawn items ask the window for their size (MSG_MEASUREITEM) and
// their picture (MSG_DRAWITEM) each time their menu opens.
//
// Resource text form of a menu (resources/menu/NAME.txt), one entry a line,
// "#" starts a comment:
//     popup "&File"                 a drop-down (or a sub-menu inside one)
//         item 101 "&Open...\tCtrl+O"   a command item; after the text any of
//                                        checked grayed disabled ownerdraw
//         separator
//     end
// Accelerator tables (resources/accel/NAME.txt): one "keys id" a line, the
// keys as modifiers and a key joined by "+": "Ctrl+O 101", "Alt+F4 102",
// "F1 40096", "Ctrl+Shift+Left 300"; a key is a letter, a digit, F1-F24, one of
// + = - , . / , one of Left Right Up Down Home End PgUp PgDn Insert Delete
// Esc Enter Tab Space Back, or a virtual-key number.
//
// A menu bar set on a window is destroyed with the window; a bar not set
// on any window (the other schedule kind's) stays the program's to destroy.
#pragma once

#include <cstdint>

#include "platform/rect.h"

struct win_rec;
struct menu_rec;
struct accel_rec;
struct msg_rec;

// Item flags, as the Parts combine them.
enum : unsigned {
    MENU_STRING = 0x0000,
    MENU_ENABLED = 0x0000,
    MENU_UNCHECKED = 0x0000,
    MENU_GRAYED = 0x0001,
    MENU_DISABLED = 0x0002,
    MENU_CHECKED = 0x0008,
    MENU_POPUP = 0x0010, // id is a menu_rec* cast to uintptr_t
    MENU_OWNERDRAW = 0x0100,
    MENU_SEPARATOR = 0x0800,
    MENU_BYCOMMAND = 0x0000,
    MENU_BYPOSITION = 0x0400,
};
// Flags of track_popup_menu.
enum : unsigned { TRACK_LEFTALIGN = 0, TRACK_RETURNCMD = 0x0100 };

// ---- Building ------------------------------------------------------------------------
menu_rec *create_menu();       // an empty menu bar
menu_rec *create_popup_menu(); // an empty popup
// Destroys a menu and its sub-menus; a menu still set on a window is taken off first.
int destroy_menu(menu_rec *m);
// Loads a menu bar from the "menu" resource of that name; null when there
// is none or its text is wrong. menu_from_text does the same for a text.
menu_rec *load_menu(const char *name);
menu_rec *menu_from_text(const char *text);
// Appends an item: text for MENU_STRING, id the command (or the sub-menu
// with MENU_POPUP). Returns 1.
int append_menu(menu_rec *m, unsigned flags, uintptr_t id, const char *text);
// Inserts before the item at `where` (an id, or a position with
// MENU_BYPOSITION; a position past the end appends). Returns 1, 0 when
// `where` names no item.
int insert_menu(menu_rec *m, unsigned where, unsigned flags, uintptr_t id, const char *text);
// Replaces an item's flags, id and text.
int modify_menu(menu_rec *m, unsigned where, unsigned flags, uintptr_t id, const char *text);
// Removes an item; delete_menu also destroys its sub-menu.
int remove_menu(menu_rec *m, unsigned where, unsigned by);
int delete_menu(menu_rec *m, unsigned where, unsigned by);

// ---- State ------------------------------------------------------------------------------
// check_menu_item and enable_menu_item return the previous state flags
// (MENU_CHECKED; MENU_GRAYED | MENU_DISABLED), -1 when there is no such item.
// A disabled item that is not grayed looks normal but cannot be chosen.
int check_menu_item(menu_rec *m, unsigned where, unsigned flags);
int enable_menu_item(menu_rec *m, unsigned where, unsigned flags);
// The item's state flags, -1 when there is none.
int get_menu_state(menu_rec *m, unsigned where, unsigned by);
int get_menu_item_count(menu_rec *m);
// The command id of the item at a position; -1 for a sub-menu or none.
int get_menu_item_id(menu_rec *m, int pos);
menu_rec *get_sub_menu(menu_rec *m, int pos);
// Copies the item text (at most size-1 bytes and a NUL); returns its length.
int get_menu_string(menu_rec *m, unsigned where, char *buf, int size, unsigned by);
// The item's own value (owner-drawn items carry their hot letter in it).
int set_menu_item_data(menu_rec *m, unsigned where, unsigned by, uintptr_t data);
uintptr_t get_menu_item_data(menu_rec *m, unsigned where, unsigned by);
// Shows changes of a window's menu bar (they show at once; kept for callers).
int draw_menu_bar(win_rec *w);
// The screen rectangle of an item: for a menu bar set on w, its title; for
// a popup, only while it is open. Returns 0 when it is not on the screen.
int get_menu_item_rect(win_rec *w, menu_rec *m, int pos, rect_rec *r);
// The popup menu open now (the innermost), or null.
menu_rec *open_popup_menu();

// ---- Popups ---------------------------------------------------------------------------------
// Shows the popup at the screen point with its top-left corner there and
// runs until it closes. Messages keep being dispatched meanwhile (timers,
// posted messages), as in any modal loop. With TRACK_RETURNCMD returns the
// chosen id (0 none) and posts nothing; otherwise posts MSG_COMMAND to owner
// for the choice and returns 1 when something was chosen.
int track_popup_menu(menu_rec *m, unsigned flags, int x, int y, win_rec *owner);
// Closes the popup being tracked (or the open drop-down) without a choice.
void end_menu();

// ---- Owner-drawn items --------------------------------------------------------------------
// lparam of MSG_MEASUREITEM: the window sets width and height.
struct measure_item_rec {
    unsigned kind; // OWNER_MENU
    unsigned ctl_id;
    unsigned item_id;
    int width, height;
    uintptr_t item_data;
};
// lparam of MSG_DRAWITEM: the window draws the item into canvas (a drawn
// window of the item's size that is never shown; its backing image becomes
// the item's picture) within rect.
struct draw_item_rec {
    unsigned kind; // OWNER_MENU
    unsigned ctl_id;
    unsigned item_id;
    unsigned action; // DRAW_ENTIRE
    unsigned state;  // STATE_ bits
    win_rec *canvas;
    rect_rec rect;
    uintptr_t item_data;
    menu_rec *menu;
    win_rec *control; // the list box, combo box or button (null for menus)
};
// The width of a popup menu's check-mark column: an owner-drawn item whose
// text starts 6 pixels past it lines up with the texts of the plain items
// beside it. An owner-drawn menu item is drawn across the whole width of
// its menu, as wide as the widest item, so that its right edge is the one
// the plain items' shortcuts keep to.
int menu_check_width();

// ---- Accelerators ---------------------------------------------------------------------------
accel_rec *load_accelerators(const char *name); // the "accel" resource of that name
accel_rec *accelerators_from_text(const char *text);
int destroy_accelerators(accel_rec *a);
// Adds an entry (vk with MOD_ bits) to a table.
int add_accelerator(accel_rec *a, int vk, int mods, unsigned id);
// When m is a key press (MSG_KEYDOWN or MSG_SYSKEYDOWN) that the table
// holds, sends MSG_COMMAND (low word the id, high word 1) to w and returns 1;
// else 0. The modifiers are the ones held when the key was pressed.
int translate_accelerator(win_rec *w, accel_rec *a, const msg_rec *m);
