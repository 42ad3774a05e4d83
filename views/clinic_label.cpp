// The clinic label. See clinic_label.h.
#include "views/clinic_label.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/rect.h"
#include "views/draw.h"
#include "views/hotspots.h"

enum { LABEL_W = 7, LABEL_H = 4 };

int draw_clinic_label(win_rec *window, int item, int x, int y, int half, int index, int color,
                      const staff_rec *person) {
    (void)person; // the clinic's own name is not kept per person yet
    int left = x + 1 - LABEL_W, right = x + 1, bottom = y + LABEL_H;
    // Two horizontal lines and the left edge; the right stays open.
    draw_line(right, y, left, y, color);
    draw_line(left, y, left, bottom, color);
    draw_line(left, bottom, right, bottom, color);
    if (window) {
        char text[40];
        snprintf(text, sizeof text, "%s %s Clinic", weekday_name(day_of_index(index)),
                 half == CLINIC_PM ? "PM" : "AM");
        rect_rec box = {left, y, right, bottom};
        add_hotspot_rect(window, text, 0, item, &box);
    }
    return 0;
}
