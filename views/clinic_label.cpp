// The clinic label. See clinic_label.h.
#include "views/clinic_label.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/rect.h"
#include "views/cell_sizes.h"
#include "views/draw.h"
#include "views/hotspots.h"

static const int LABEL_W = 7, CLINIC_ID_MASK = 0xFFF;

// The name of the clinic a person holds in a half-day of a day index, or
// null when none is known.
static const char *clinic_name_on(const staff_rec *person, int half, int index) {
    if (!person || index < 1 || index > DAY_LAST_INDEX) return nullptr;
    const day_array_rec *days = half == CLINIC_PM ? person->clinic_pm : person->clinic_am;
    if (!days) return nullptr;
    int id = days->v[index] & CLINIC_ID_MASK;
    obj_rec *c = id ? find_obj(OBJ_CLINIC, id) : nullptr;
    return c && c->name[0] ? c->name : nullptr;
}

int draw_clinic_label(win_rec *window, int item, int x, int y, int half, int index, int color,
                      const staff_rec *person) {
    float scale = cell_scale();
    int w = (int)(LABEL_W * scale), h = (int)(2 * scale);
    if (h < 1) h = 1;
    int left = x + 1 - w, right = x + 1, bottom = y + h;
    // Two horizontal lines and the left edge; the right stays open.
    draw_line(right, y, left, y, color);
    draw_line(left, y, left, bottom, color);
    draw_line(left, bottom, right, bottom, color);
    if (window) {
        char text[40], full[200];
        snprintf(text, sizeof text, "%s %s Clinic", weekday_name(day_of_index(index)),
                 half == CLINIC_PM ? "PM" : "AM");
        const char *name = clinic_name_on(person, half, index);
        if (name)
            snprintf(full, sizeof full, "%s at %s", text, name);
        else
            snprintf(full, sizeof full, "%s", text);
        rect_rec box = {left, y, right, bottom};
        add_hotspot_rect(window, full, 0, item, &box);
    }
    return 0;
}
