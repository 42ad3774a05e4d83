// The marks of missing and extra people. See staffing_marks.h.
#include "views/staffing_marks.h"

#include <cmath>

#include "platform/window.h"
#include "rules/staffing.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "views/draw.h"
#include "views/hotspots.h"

// Turns the signed gap between a tally and its requirement into a vertical stack of marks, each
// clipped on its own, then lays one hover region over the stack. The caller sets the canvas offset
// beforehand, and one call uses it up. The pen width is shared drawing state, changed for the
// marks and put back before the hover text is made.
point_rec staffing_tip_origin;

enum { MARK_EXTRA = 1, MARK_MISSING = 12 }; // colour codes

int draw_staffing_marks(int y, int x, int d, double anchor, const rect_rec *clip, int tally_kind,
                        win_rec *window, const service_rec *line, int entry, staff_rec **listed) {
    // Taken and cleared before the early return, so a call with nothing to draw leaves no stale
    // offset for the next item.
    point_rec origin = staffing_tip_origin;
    staffing_tip_origin = {0, 0};
    int n = d < 0 ? -d : d;
    if (n == 0 || !line) return 0;
    rect_rec range = clip ? *clip : clip_rect;
    int pen = pen_width + (printing ? 2 : 0);
    int step = pen + STAFF_MARK_SPACING, span = (n - 1) * step;
    // The top mark's y: the stack ends at y, is centred on it or begins at
    // it, a pixel away from y except at the bottom.
    int top = y - (int)std::lround((1.0 - anchor) * span);
    // With three marks and a step of 4, span is 8; anchor 0.5 gives top = y - 3, so marks at y -
    // 3, y + 1 and y + 5.
    if (anchor > 0)
        top += 1;
    else if (printing)
        top += pen;
    uint8_t was = pen_width;
    pen_width = (uint8_t)pen;
    int drawn = 0, len = 2 * STAFF_MARK_LENGTH;
    for (int k = 0; k < n; k++) {
        int my = top + k * step;
        if (my <= range.top || my >= range.bottom) continue;
        if (d > 0) {
            draw_line(x + 1, my, x + 4, my, MARK_EXTRA);
            draw_line(x + 2, my - 1, x + 2, my + 2, MARK_EXTRA);
        } else {
            draw_line(x, my, x + len, my, MARK_MISSING);
            draw_line(x, my + 1, x + len, my + 1, MARK_MISSING);
        }
        drawn++;
    }
    pen_width = was;
    if (!drawn) return 0;
    char tip[STAFF_TIP_MAX + 1];
    if (staffing_tip_text(tally_kind, line, tip, sizeof tip, d, entry, listed, tally_workday) <= 0)
        return drawn;
    int half = pen / 2, right = x + (len > 4 ? len : 4);
    // Covers the whole stack, including marks the clip left out.
    rect_rec hover = {x - half, top - 1 - half, right + half, top + span + 1 + half};
    if (!window || window == main_hwnd) {
        add_hotspot_rect(main_hwnd, tip, 0, 0, &hover);
    } else {
        hover.left += origin.x, hover.right += origin.x;
        hover.top += origin.y, hover.bottom += origin.y;
        set_item_tip(get_parent(window), get_control_id(window), tip, &hover);
    }
    return drawn;
}
