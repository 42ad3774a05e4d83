// Immediate repaints of the main view. The page painters are not built
// yet, so there is nothing on screen to repaint; the calls only count, so
// that tests can see that a change asked for a repaint.
#include "views/redraw.h"

int redraw_requests;

void redraw_cells(int col1, int row1, int col2, int row2) {
    (void)col1;
    (void)row1;
    (void)col2;
    (void)row2;
    redraw_requests++;
}

void full_redraw() {
    redraw_requests++;
}
