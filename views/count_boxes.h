// What the table format draws around and between its cells: one box of the
// count row (how many cells show the highlighted item, against the
// requirement), the weekday strip above multi-day columns, the "Add a row"
// button of block pages, the rule where the staff class changes, the
// "Who's on" separator of the calendar and ruled cells.
#pragma once

#include <cstdint>

#include "model/rect.h"

enum {
    COUNT_NONE = 255,    // a count entry with nothing counted
    HOT_COUNT_TIP = 301, // hover kind of the count boxes' tips
    // The "Add a row" button: kind 6, drawn pressed while the mouse is over
    // it (0x20000), a left click acts (0x10000).
    HOT_ADD_ROW = 0x30006,
};

// How the next count box is drawn, set by the count row for each box.
struct count_box_ctx {
    uint8_t in_column;     // the box is in the count column at the left (one scaled pixel wider)
    uint8_t level_mode;    // a staffing level rule's count: 1.5 times as wide
    uint8_t quarters;      // the level counts quarter hours: whole hours and ticks
    uint8_t hours;         // a shift page counts hours: the second-half count is the minutes
    uint8_t hilite;        // the Hilite option is on
    uint8_t person_rows;   // the page's rows are people
    int cell_kind;         // the kind of the highlighted (cursor) cell
    uint8_t cursor_ok;     // the cursor is on a body cell
    uint8_t is_cursor_row; // the box is the cursor row's in the count column
    int row_head_x;        // left edge of the row-heading column
};
extern count_box_ctx count_ctx;
// The fill of count boxes: 11, or a level slot's colour while one is drawn.
extern uint8_t count_box_color;
// The level rule's time slot being drawn, -1 none.
extern int8_t level_slot_sel;

// Draws one count box with its left at x and its bottom at baseline y:
// count (255 none), the first- and second-half counts, the required count
// (0 none), px the scaled sizes 0-9. Returns 0.
int draw_count_box(int x, int y, int count, int half1, int half2, int required, const int *px);

// The weekday strip: the weekday of each visible multi-day column's first
// day above its heading (visible 1), or erased (0). Returns 0.
int draw_weekday_strip(int visible);
// The "Add a row" button under the last row's heading (block pages, not
// printing). Returns 0.
int draw_add_row_button(int pressed);
// 1 when one more row must be kept for the "Add a row" button.
int last_row_visible();
// A black rule at the top of row r from column 1 to the last column.
int draw_class_border(int row);
// The "Who's on" line 3 pixels above a calendar cell across the days left
// in its week (or the page). Returns 0.
int draw_whos_on_separator(int week_col, int jd, const rect_rec *r);
// Horizontal rules across a cell every 3 scaled pixels; colour 0 the
// default (16 on paper, else 7). Returns the colour used.
int draw_cell_rules(const rect_rec *r, int color);
