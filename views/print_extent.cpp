// The printed extent.
#include "views/print_extent.h"

// Widens one shared rectangle point by point; left starts at 9999 and right at 0, so the first
// point in that range sets every edge.
uint8_t print_extent_on;
rect_rec drawn_extent = {9999, 9999, 0, 0};
float print_aspect;

void track_drawn_extent(int x, int y) {
    if (!print_extent_on) return;
    if (x < drawn_extent.left) drawn_extent.left = x;
    if (y < drawn_extent.top) drawn_extent.top = y;
    if (x > drawn_extent.right) drawn_extent.right = x;
    if (y > drawn_extent.bottom) drawn_extent.bottom = y;
}
