// The page repaint. The page painters are not built yet: the repaint fills
// the clip rectangle with the window's background colour and draws nothing
// of the schedule, so that the main window shows a clean, empty view.
#include "views/repaint.h"

#include "views/draw.h"

int page_repaints;

int repaint_page() {
    page_repaints++;
    if (repaint_on != 1) return 0;
    fill_rect_r(&clip_rect, 16);
    return 0;
}
