// The main window's hot spots: the hover regions that take clicks (toolbar
// buttons, page tabs, the view-period arrows, marks in the page), and the
// work each kind of region does when it is clicked.
#pragma once

#include "model/rect.h"

struct win_rec;

// Clicks offered to a region.
enum { HOT_LEFT = 1, HOT_RELEASE = 2, HOT_RIGHT = 4, HOT_DOUBLE = 8 };

// The click bits of a region's kind word.
enum : int {
    HOT_TAKES_LEFT = 0x10000,
    HOT_DRAWN_PRESSED = 0x20000,
    HOT_TAKES_RIGHT = 0x40000,
    HOT_TAKES_LEFT2 = 0x80000,
    HOT_TAKES_DOUBLE = 0x100000,
    HOT_NOT_PRESSED = 0x200000,
};

extern rect_rec pressed_rect; // the rectangle of the region last pressed
extern int pressed_region;    // its id, 0 none
extern int pressed_key;       // its key

// The region of window w under the point (client coordinates, sides
// inclusive), the last registered winning; 0 when there is none.
int hot_spot_at(win_rec *w, int x, int y);
// Offers a click to a region. Returns 1 when the region took it.
int hot_spot_click(int region, int click);
// The left button's release on the main window: a pending staff-type
// button press goes to that staff type's page.
void hot_spot_release();
