// Menu updating: every time a drop-down of the main window's menu opens,
// its texts, lists, enabled states and ticks are brought up to date.
#pragma once

#include <cstdint>

#include "shell/prompts.h" // popup_tracking

struct menu_rec;

// Top-level positions of the block schedule's menu; call and shift
// schedules have no Schedule menu, so their positions from 2 on count one
// higher.
enum {
    MENU_FILE = 0,
    MENU_EDIT,
    MENU_SCHEDULE,
    MENU_VIEW,
    MENU_OPTIONS,
    MENU_REPORTS,
    MENU_WINDOW,
    MENU_HELP,
    MENU_TOPS
};

extern unsigned char menu_converted[MENU_TOPS]; // the drop-down has been opened once
extern menu_rec *move_to_menu, *move_all_menu;  // the Edit menu's staff-move popups, once made

// The program's end: the menus are gone, nothing of them is kept.
void menus_forget();

// The MSG_INITMENUPOPUP handler. Returns 0.
int update_menus(menu_rec *menu, int position);
// Enables (or greys) and ticks (or clears) an item by its command id.
void menu_item_state(menu_rec *menu, unsigned id, int enabled, int ticked);
// Turns an item into an owner-drawn one carrying its lower-cased hot letter.
void make_owner_drawn(menu_rec *menu, unsigned id);
// The answer to a typed hot letter in an owner-drawn menu: the item's
// position + 0x20000, 0 when no item has that letter.
intptr_t menu_char_item(menu_rec *menu, int ch);
// The hot letter of an item text (after "&", lower-cased), 0 when none.
int menu_hot_letter(const char *text);
// Rebuilds the recent-file tail of the File menu from position `from`.
void build_recent_items(menu_rec *file_menu, int from);
