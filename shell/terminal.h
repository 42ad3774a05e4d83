// The Terminal window: the last lines of the debug log, newest first, in a
// window of class "simp" beside the main window.
//
// The ring and the log are the debug log's (model/term.h); this file shows
// them. While the window exists each logged line repaints it at once.
#pragma once

struct win_rec;
struct dc_rec;

// Creates the Terminal window, only when none exists and the environment
// variable DBG is set or settings.dbg_force has the value 1: at the main
// window's right edge (300 pixels further left when that point is on no
// monitor), 300 pixels wide (narrowed by 50 at a time, down to 100, while
// its right edge is on no monitor), 80% as high as the main window, with a
// sizing border and the caption "Terminal" (":  " and the log's path when
// one is known). The focus goes back to the main window.
void open_terminal(win_rec *main_window);
// Paints the ring into a context of the Terminal's client area: olive
// (RGB 130, 130, 0), then the 120 lines with a transparent background in
// the system font, 10 pixels from the left, one every font height less 3
// pixels from the top, newest first.
void paint_terminal(dc_rec *dc);
// Destroys the Terminal window when it exists.
void close_terminal();
