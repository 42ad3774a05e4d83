// Mouse drags on the grid: a held cell dragged onto another (swap, copy,
// cut, a row moved), and the handles that resize rows and columns.
//
// A press arms the main window's deferred timer; when it fires with the
// button still down the drag starts and runs its own modal loop. The main
// window ends the loop: the button's release clears drag_mode, a typed
// character clears it and lands in drag_result (Escape cancels).
#pragma once

#include <cstdint>

#include "model/rect.h"

struct obj_rec;

// drag_mode values.
enum drag_mode_code {
    DRAG_NONE = 0,
    DRAG_CELL = 1,
    DRAG_RESIZE = 2,
    DRAG_BUTTON = 3,
    DRAG_RECT = 4,
    DRAG_TAB = 5,
    DRAG_NOTE = 6
};

extern uint8_t drag_mode;             // drag_mode_code of the drag running, 0 none
extern uint8_t drag_result;           // 0 dropped by the release, else the character typed
extern rect_rec drag_area;            // where the mouse may go (the clip of a resize's live repaint)
extern int drag_x, drag_y;            // the mouse, clamped to drag_area
extern int drag_edges;                // edge bits the mouse rests on: 1 left, 2 up, 4 right, 8 down
extern unsigned drag_drop_mods;       // the MOD_ keys held at the release that ended the last drag

// The feedback of the drags other than cells and resizes: draws at
// drag_x, drag_y and stores the rectangle it covered (repainted to erase it).
extern void (*drag_item_feedback)(rect_rec *box);

// The modal loop of a drag in mode over area (client coordinates; shrink
// pulls its right and bottom in by one). Returns drag_result.
int drag_loop(int mode, const rect_rec *area, int shrink);
// A mouse move during a drag (lparam its client position).
void drag_mouse(intptr_t lparam);
// Redraws the feedback and follows the edges for every mouse move.
void drag_dispatch();
// The cell drag, started by the deferred timer with the button down.
void drag_cell_cont();
// Drops the cursor cell at the mouse (drag_x, drag_y).
void drop_move_cell();
// Drags a resize handle (hover kinds 1 to 4): 1 the row-heading column's
// width, 2 the day columns' width, 3 the extra heading height, 4 the row
// height. With the button up before the first move nothing changes.
void drag_resize(int handle);
// One step of the deferred edge scroll while a dragged cell rests on an
// edge; 1 when it scrolled and the timer is to run again.
int drag_edge_scroll();

struct day_array_rec;

// A page button held (timer 14, mode 3): its outline follows the mouse
// across the columns, with a line at the nearest column's left edge; the
// button is repainted at the release. Returns 1 when it was dragged.
int drag_hotspot(int region);
// A block page's tab held (timer 26, mode 5): the current page's tab is
// dragged along the tabs and its page moves before the tab it is dropped
// on (after the last when dropped past its right end). 1 when moved.
int drag_page_tab();
// A note mark or column item held (timer 52, mode 6): the day's note is
// moved to the place among the day's notes it is dropped at. 1 when moved.
// (panels/note_drag.cpp: the notes belong to the panels.)
int drag_column_items();
// Mode 6's drag of an item along the span of its row of items: a bar at
// the mouse. The x it was dropped at, -1 when cancelled.
int drag_item_bar(const rect_rec *item, const rect_rec *span);
// The preview's zoom rectangle (mode 4) with the mouse cursor hidden: the
// start and end points go to points[0..3] (x1, y1, x2, y2). Returns
// drag_result.
int drag_hidden(int points[4], const rect_rec *area);
// Around a change of the rows of a call schedule's calendar: after 0
// remembers the rows and the lines per day cell; after 1 grows the row
// height when more rows exist than fit (capped at the client height), puts
// the cursor on the record's row heading and, with repaint, redraws. 1 when
// the height changed.
int fit_calendar_rows(int after, int repaint, obj_rec *record);
// A block column's value written through set_day_span: the whole column,
// or with split kind 2 first into the first half and second into the
// second. Returns set_day_span's answer (of the first write).
int set_day_span_halves(day_array_rec *days, int first, int second, int split, int col);
// While a tutorial plays: the drag pauses (its mode put aside) for the
// tutorial's wait of time.
void drag_tutorial_pause(int time);
// The tutorial's wait (set by the tutorial while it plays, else null).
extern void (*tutorial_wait_hook)(int time);
