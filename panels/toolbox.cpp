// Placing tool boxes at their saved corner.
#include "panels/toolbox.h"

#include "model/rect.h"
#include "platform/window.h"

unsigned char boxes_reopening;
signed char offscreen_count;

// Whether the corner and the centre of a box of w x h at (x, y) lie on a monitor.
static int seen_at(int x, int y, int w, int h) {
    // The halves are taken by an arithmetic shift, toward minus infinity.
    return point_on_monitor(x, y) && point_on_monitor(x + (w >> 1), y + (h >> 1));
}

int place_dialog(win_rec *window, int32_t *position) {
    if (!window || !position) return 0;
    rect_rec r;
    if (!get_window_rect(window, &r)) return 0;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (boxes_reopening && !seen_at(position[0], position[1], w, h)) {
        position[0] = position[1] = 500 + 20 * offscreen_count;
        offscreen_count++;
    }
    if (position[0] == 0 && position[1] == 0) return 0;
    if (!seen_at(position[0], position[1], w, h)) return 0;
    rect_rec cr;
    get_client_rect(window, &cr);
    move_window(window, position[0], position[1], cr.right, cr.bottom, 0);
    return 1;
}
