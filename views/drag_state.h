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
extern unsigned char drag_moves_days; // a row drag asks for the rows' assignments to move with them
extern int drag_edges;                // edge bits the mouse rests on: 1 left, 2 up, 4 right, 8 down
extern unsigned drag_drop_mods;       // the MOD_ keys held at the release that ended the last drag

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
