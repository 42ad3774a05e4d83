// The single page repaint through which every redraw of the main view goes.
#pragma once

#include <cstdint>

// Lays out and paints the current page within the current clip rectangle,
// then runs the off-schedule check when one is pending. Returns 0.
int repaint_page();
// repaint_page for a clip of one cell: the layout kept by the last full
// pass serves while it still holds (views/kept_layout.h).
int repaint_cell_page();
// The body of repaint_page: the layout and the paint; returns 0.
int layout_paint_page();
// Repaints asked of repaint_page since the program started.
extern int page_repaints;
// Raised while repaint_page runs: a window message the paint sends on the
// way (the caption that follows the title) must not end its drawing target.
extern int page_paint_depth;

// A period boundary on the shown days: its day and its kind (-11 a month,
// view-span or tally boundary; -t a split-block switch of staff type t;
// t a block switch day of staff type t).
struct period_bound_rec {
    int day;
    int kind;
};
enum { PERIOD_BOUNDS_MAX = 180 };
extern period_bound_rec period_bounds[PERIOD_BOUNDS_MAX];
extern int period_bound_count;

extern uint8_t layout_pass_asked, paint_pass_asked; // the painters' pass requests, cleared by redraw_client
extern uint8_t count_mode;                          // the count row shows a staffing level rule's levels
extern int level_rule_id;                           // that rule, 0 none
extern int8_t level_slot_count;                     // its time slots (0 none)
extern uint8_t hl_repaint;                          // a highlight-only repaint runs (2)
extern int shown_block_pages;                       // block pages counted by the last layout
extern uint8_t cursor_bands_on;                     // the cursor's row and column may be banded
extern uint8_t show_shift_date_notes, spouse_marks_on, shift_hours_check; // cell-level switches
extern int cell_y_offset;        // vertical offset of call and shift cell contents
extern uint8_t offsched_pending; // 99: a person-view cell showed an off-schedule service
extern uint8_t offsched_done;    // the off-schedule check ran (once a run)
extern uint8_t type_colors[250]; // colour of each staff type id, for the cell painters
extern int row_list_version;     // raised whenever which rows exist or their order changes
// page_rows was filled for another use (the call and shift rows of a block
// page): the next layout of a call or shift page lists its rows again.
void forget_layout_row_lists();
// 1 when the layout of the running pass has just listed page_rows as the
// rows of that page type (build_row_list), so that its paint need not list
// them again.
int layout_listed_rows(int page_type);

// While raised (loading, start-up, boxes reopening) nothing is laid out or
// painted; the first repaint afterwards lays the whole page out again.
extern unsigned char quiet_load;

// The off-schedule check after a paint; 0.
int check_offsched();
