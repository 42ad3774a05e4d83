// The single page repaint through which every redraw of the main view goes.
#pragma once

// Lays out and paints the current page within the current clip rectangle.
// Returns 0.
int repaint_page();
// Repaints asked of repaint_page since the program started.
extern int page_repaints;
