// The main window of the program and its window procedure, which serves the
// classes "rswc" (the main window) and "simp" (tips and the Terminal window).
#pragma once

#include <cstdint>

#include "model/shell_hooks.h"
#include "platform/rect.h"
#include "shell/messages.h" // main_hwnd

struct win_rec;

extern int wndproc_depth;  // nesting of main_wnd_proc calls
extern unsigned char nc_hit;
extern unsigned char sys_colors_changed;
extern int view_width, view_height, view_height_less_top; // the client size as the views use it
extern int main_paints;                                   // paint messages the main window handled, for tests

intptr_t main_wnd_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);
// The paint message: the hover tip, the Terminal's ring, or the page repaint
// of the main window.
void paint_main(win_rec *w);
// The mouse moved over w (lparam its client position): the hover tip and
// the cursor shape follow the region under it.
void do_update_hover_cursor(win_rec *w, intptr_t lparam);
// Re-reads the client rectangle into the view size; with a page, the layout.
void do_update_client_size();
// Keeps the saved place and show state of the main window (show states 0 to 2).
void track_window_place(win_rec *w, unsigned msg);
// Runs the handler of a main-window timer (the timer was killed first,
// except 57). Returns 1 when the id has a handler.
int run_timer(unsigned id);
