// The toolbar strip across the top of the main window's client area: page
// tabs, view and tool-box buttons, each with a hover region whose kind is
// its toolbar code, and the period arrows in the grid's top-left cell.
//
// The strip's painter sets its measures each time it draws the strip; until
// it has drawn one they are 0, and what is placed beside the strip (the
// status line) starts at the client area's left edge.
#pragma once

#include <cstdint>

#include "model/rect.h"

struct page_rec;

// The toolbar codes: the hover kind (low 16 bits) with the click flags.
enum toolbar_code {
    TB_TAB = 0x70000 + 100, // + the tab's number from 0; key the staff type id
    TB_ALL_STAFF = 0x2000e,
    TB_REQUESTS = 0x60025,
    TB_NEXT_BLOCK_PAGE = 0x2000a,
    TB_CALL = 0x20008,
    TB_SHIFT = 0x20009,
    TB_CLINIC = 0x20018,
    TB_GME = 0x20020,
    TB_TABLE = 0x2000b,
    TB_CALENDAR = 0x2000c,
    TB_PREFERENCES = 0x60019,
    TB_SITES = 0x2001e,
    TB_STATISTICS = 0x2000d,
    TB_CONTENT = 0x6000f,
    TB_INFOBOX = 0x20011,
    TB_TALLY_RANGE = 0x20014,
    TB_SHIFT_TIMES = 0x2001d,
    TB_SPLIT_SHIFT = 0x2001f,
    TB_NOTE = 0x2001c,
    TB_HIGHLIGHT = 0x60013,
    TB_HELP = 0x20017,
    TB_VIEW_TOOLBAR = 0x20010,
    TB_PERIOD_BACK = 0x1600C9,
    TB_PERIOD_MIDDLE = 0x600CA,
    TB_PERIOD_NEXT = 0x1600CB,
    TB_PERIOD_PAST_YEAR = 0x200CC,
    TB_QUARTER_BACK = 0x1200C9,
    TB_QUARTER_NEXT = 0x1200CB,
};

extern uint8_t toolbar_h;  // height of the strip: 1.5 x tb_size + 5
extern uint8_t tb_size;    // the button size
extern int16_t tb_right;   // the x where the strip ends
extern uint8_t tb_pressed; // the strip is drawn pressed (one pixel lower and right)
extern rect_rec tool_rect; // the button rectangle, advanced from button to button
extern int sys_text_h;     // the system font's character height (the main window takes it)
// The number of people whose new requests wait at the web service, as the
// service last told it (null: none known).
extern int (*requests_waiting_hook)();
// Told after a paint of the strip moved its end (tb_right), so that what
// stands beside the strip follows it (null: nothing to tell).
extern void (*strip_end_moved_hook)();

// Computes tb_size and toolbar_h from the grid's line height; the strip with
// its frame stays inside the room the heading band keeps for it.
void compute_tb_size();
// Moves tool_rect to the next button (see the flags: 1 a separator before
// it, 2 a gap of 2 instead of 5, 4 a narrow separator); with fill the button
// is filled in the colour (24 when negative).
void next_tool_rect(rect_rec *r, int fill, int extra, int fill_color, int flags);
// Paints the strip (with T&oolbar off only its "View toolbar" handle);
// nothing without a page or while printing. Returns 0.
int draw_toolbar();
// The period arrows in the grid's top-left cell. Returns 0.
int draw_quarter_arrows();
// Gives every block page (or only the one given) its hot character: a
// stored tab label's first character, else the first digit 1-9 of its
// staff type's name no earlier page took, else the first such letter
// (upper-cased), else its first digit or letter regardless.
void assign_page_hotkeys(page_rec *only);
// The hot character assign_page_hotkeys gave the page (0 none).
int page_hot_char(const page_rec *p);
// Repaints the strip; the last 24 pixels of it; what shows a state the code
// stands for (the button's region, the period arrows, or the page).
void redraw_toolbar();
void redraw_toolbar_end();
void refresh_toolbar_button(int code);
// A framed box in the drawing target: a flat outlined one when at most 14
// pixels wide (12 while printing or previewing), else raised (sunk when
// pressed) with the inside in colour.
void draw_3d_box(const rect_rec *r, int pressed, int colour);
