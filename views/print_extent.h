// The printed extent: while a page is printed with extent recording on,
// everything drawn widens the recorded bounding box of the page.
#pragma once

#include "model/rect.h"

#include <cstdint>

extern uint8_t print_extent_on; // recording the extent
extern rect_rec drawn_extent;   // smallest and largest x and y drawn
extern float print_aspect;      // the page's height-to-width ratio (0 until printing sets it)

// Widens drawn_extent to hold (x, y) while recording is on.
void track_drawn_extent(int x, int y);
