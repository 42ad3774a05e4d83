// The main view's layout: the page drawing area and the two 16-pixel scroll
// bars (control ids 10 horizontal, 11 vertical).
#pragma once

#include "platform/rect.h"

struct win_rec;

extern win_rec *hscroll_bar, *vscroll_bar;
extern unsigned char hscroll_on, vscroll_on; // the bars are needed
extern unsigned char scrollbars_live;        // view_layout may move and show them
extern rect_rec page_area;                   // the drawing area of the page

// Creates the two bars hidden at 0,0 size 10 x 10.
void create_scrollbars();
void scrollbars_hide();
// Moves a bar while drawing is on; shows or hides it.
void move_scrollbar(win_rec *bar, int x, int y, int width, int height, int show, int repaint);
// Recomputes the page area and the bars; 1 when a scroll position had to be
// reset (the client area is then repainted), else 0.
int view_layout(int repaint);
// view_layout(0) with the bars left where they are.
void view_layout_reset();
// Asks for a repaint (no erase) of the 16 x 16 square at the bottom-right
// corner of r, grown by 1, when forced or when both bars show; returns what
// invalidate_rect returns, 0 when nothing was asked.
int invalidate_corner(const rect_rec *r, int force);
// Asks for a repaint of the last 16 pixel rows of the client area under the
// row-heading column while the horizontal bar shows.
void invalidate_hbar_gap();

extern unsigned char layout_hold;      // a view-period shift or a year switch holds the layout
extern unsigned char drag_resize_on;   // a row-height or column-width drag runs: the bars are parked
extern int clinic_display_cols;        // extra columns of the clinic display beside the table
extern unsigned char add_row_room;     // 1: the count row below the last row takes a row of room
