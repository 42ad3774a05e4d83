// The misfit mark: a zigzag across a cell whose person may not work its
// line (another site, an excluded line) or has quit, with a hover text that
// says why.
#include <cstdio>

#include "model/calendar.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "platform/rect.h"
#include "shell/messages.h"
#include "views/draw.h"
#include "views/hotspots.h"

// Colours of the zigzag: quit, an excluded line marked on a box's item,
// anything else.
enum { MISFIT_QUIT_COLOR = 15, MISFIT_LINE_COLOR = 2, MISFIT_COLOR = 7 };

// A zigzag from the left to the right edge of a rectangle: each segment
// is a share of the cell's height wide (at least 4 pixels).
static void draw_zigzag(int x1, int y1, int x2, int y2, double share, int code) {
    int h = y2 - y1;
    int step = (int)(h * share);
    if (step < 4) step = 4;
    enum { MAX_POINTS = 64 };
    plat_point pts[MAX_POINTS];
    int n = 0, top = y1 + h / 4, bottom = y2 - h / 4;
    for (int x = x1; n < MAX_POINTS; x += step) {
        if (x > x2) x = x2;
        pts[n].x = x;
        pts[n].y = n % 2 ? top : bottom;
        n++;
        if (x == x2) break;
    }
    if (n > 1) draw_polyline(pts, n, code);
}

int mark_staff_misfit(const staff_rec *p, const service_rec *line, int x1, int y1, int x2, int y2,
                      win_rec *target, int key, int day) {
    int result = staff_misfit(p, line, day);
    int quit = staff_has_quit(p, day);
    if (x1 <= 0 || printing || !p || (!quit && !result)) return result;
    char text[HOTSPOT_TEXT + 1];
    if (quit) {
        char date[32];
        date_mdy(p->quit, date, '/');
        snprintf(text, sizeof text, "%s is marked as having\rquit on %s.", p->name, date);
    } else {
        snprintf(text, sizeof text, "%s is not supposed to work at %s.", p->name,
                 misfit_name ? misfit_name : "");
    }
    int code = quit ? MISFIT_QUIT_COLOR : result == 2 && target ? MISFIT_LINE_COLOR : MISFIT_COLOR;
    draw_zigzag(x1, y1, x2, y2, quit ? 0.3 : 0.7, code);
    rect_rec r = {x1, y1, x2, y2};
    add_hotspot_rect(target ? target : main_hwnd, text, 0, key, &r);
    return result;
}
