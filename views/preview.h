// The print preview: the current page as it will print, rendered through
// the print path into a picture and played back onto a white sheet on a
// grey desk in the main window, with its own menu and scroll bars.
#pragma once

#include <cstdint>

#include "model/rect.h"

// 0 closed, 1 opening, 2 open.
extern unsigned char preview_state;
extern float preview_zoom;            // 1 at the start and after Zoom out, never above 60
extern int preview_scroll_pos[2];     // x, y in pixels
extern rect_rec preview_base;         // the drawing area at zoom 1
extern rect_rec preview_page_rect;    // the sheet on the screen
extern unsigned char preview_zooming; // a zoom rectangle is being dragged

// Opens the preview when on is set and it is closed; closes it otherwise.
void set_preview_mode(int on);
// Closes the preview when it is open.
void end_preview();
// Renders the page anew into the preview's picture (render set), then
// draws the sheet and plays the picture. Nothing while a render runs.
void draw_preview(int render);
// Zoom out: the base is the view rectangle again, no scroll, zoom 1;
// redrawn when redraw is set.
void preview_save_rect(int redraw);
// Steps the sheet shown by step and renders it.
void preview_turn_page(int step);
// The page's print scale plus step (0: back to 2.5), never below 0.5;
// renders again when it changed. Returns 1 then.
int adjust_print_scale(float step);
// Ctrl with an arrow key: moves the image shift by a tenth of an inch.
void preview_key(int key);
// Scrolls the zoomed sheet by dx and dy steps (a quarter of the client
// each); probe moves without redrawing. Returns 1 when it moved.
int preview_scroll(int dx, int dy, int probe);
// A scroll bar's message (line, page, thumb tracking).
void preview_scroll_msg(uintptr_t wparam, unsigned message);
// The right button's popup; its items (null-ended) for the state now.
void preview_popup();
int preview_popup_items(const char **items, int max);
// A left press at a client point starts the zoom rectangle.
void preview_press(intptr_t lparam);
// The main window's messages while the preview is open; 1 when the
// preview took the message.
int preview_message(unsigned msg, uintptr_t wparam, intptr_t lparam);
// 1 while the preview's scroll bars show (only while zoomed).
int preview_bars_shown();
// Whether a preview menu command is enabled now.
int preview_item_enabled(unsigned id);
// Page units (1/576 inch on the sheet, less the image shift) of a
// preview pixel, and back.
void preview_to_page(int x, int y, int *px, int *py);
void page_to_preview(int px, int py, int *x, int *y);
