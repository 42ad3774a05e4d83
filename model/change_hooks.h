// What a change to the schedule asks of the layers above the model: recount
// the tallies, bring the open tool boxes up to date, repaint the page.
//
// Every layer calls these routines; each one calls the hook the shell points
// at the routine of the layer that does the work (tally/compute.cpp,
// panels/refresh.cpp, views/redraw.cpp) at start, in install_layer_hooks
// (shell/layer_hooks.cpp). A null hook does nothing and answers 0.
#pragma once

#include <cstdint>

struct obj_rec;
struct service_rec;

// The tallies (tally/compute.h tells what each counts).
void compute_tallies(int unit);
int tally_service_rows(const service_rec *s);
int tally_service_staff(const service_rec *s, int k, int index);
int tally_single_row(obj_rec *r);
int tally_if_needed(int row);
void tally_new_year(int year_start);
extern unsigned char tally_show_all_rows; // the by-service view lists rows without a tally too

// The tool boxes (panels/refresh.h). While a bulk change, a scroll-bar drag,
// a range selection or a held arrow key is under way refresh_all_views does
// nothing at all; the boxes catch up on the first refresh after it.
extern unsigned char refresh_hold;    // a bulk change runs
extern unsigned char scroll_tracking; // a main-window scroll bar is being dragged
extern unsigned char sel_state;       // range selection: 0 none, 255 starting, 1 active
extern unsigned char arrow_held;      // written by every refresh: an arrow key is held
extern unsigned char arrow_step;      // a cursor step for an arrow key is being carried out
int refresh_all_views();
// The Find box (panels/find_box.h) follows the cursor cell after a move,
// unless it is in its Remove mode, where refresh_all_views refreshes it.
void refresh_find_for_cursor();

// The page (views/redraw.h).
void redraw_cursor_cell();
void redraw_cells(int c1, int r1, int c2, int r2);
void redraw_row(int r);
void redraw_all_cells();
void redraw_header();
void redraw_client();
void full_redraw();

struct change_hooks_rec {
    void (*compute_tallies)(int unit);
    int (*tally_service_rows)(const service_rec *s);
    int (*tally_service_staff)(const service_rec *s, int k, int index);
    int (*tally_single_row)(obj_rec *r);
    int (*tally_if_needed)(int row);
    void (*tally_new_year)(int year_start);
    int (*refresh_all_views)();
    void (*refresh_find_for_cursor)();
    void (*redraw_cursor_cell)();
    void (*redraw_cells)(int c1, int r1, int c2, int r2);
    void (*redraw_row)(int r);
    void (*redraw_all_cells)();
    void (*redraw_header)();
    void (*redraw_client)();
    void (*full_redraw)();
};
extern change_hooks_rec change_hooks;
