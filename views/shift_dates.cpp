// A shift line's active dates in the table. See shift_dates.h.
//
// A row's note runs to the page's right edge, so it is registered once per
// row: the next day of the same row finds the region already there.
#include "views/shift_dates.h"

#include <cstdio>

#include "model/objects.h"
#include "model/row_preds.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "shell/messages.h"
#include "views/draw.h"
#include "views/hotspots.h"
#include "views/repaint.h"

// Whether the line's row, whose cells begin at top, already has its note.
static int row_has_note(int top, int line_id) {
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        if (h->owner == main_hwnd && h->top == top && h->command == 0 && h->key == line_id) return 1;
    }
    return 0;
}

int svc_inactive_on(const service_rec *s, int jd) {
    if (!s) return 0;
    return dates_meet(s->start_day, s->end_day, jd, jd, 0) ? 0 : 1;
}

int draw_shift_date_note(const service_rec *line, int jd, const rect_rec *r, int is_cursor, int has_value) {
    if (!show_shift_date_notes || !line) return 0;
    int after_end = line->end_day && line->end_day < jd;
    int before_begin =
        line->start_day && line->start_day > jd && !dates_meet(line->start_day, line->end_day, jd, jd, 0);
    if (!after_end && !before_begin) return 0;
    if (!r) return 1;
    if (!person_view) {
        int color = after_end ? 47 : (calendar_view ? 7 : 44);
        if (has_value || is_cursor) {
            draw_rect_outline_r(r, color);
            if (has_value || calendar_view) {
                draw_line(r->left + 1, r->top + 1, r->right, r->top + 1, color);
                draw_line(r->left + 1, r->bottom - 1, r->right, r->bottom - 1, color);
            }
        } else {
            fill_rect_r(r, color);
        }
    }
    char text[2 * NAME_SIZE + 120], full[2 * NAME_SIZE + 200];
    if (after_end)
        snprintf(text, sizeof text, "'%s' stopped being staffed on %s.", line->name,
                 date_text(line->end_day + 1));
    else
        snprintf(text, sizeof text, "%s doesn't begin until %s.", line->name, date_text(line->start_day));
    if (!person_view)
        snprintf(full, sizeof full, "%s\rRight click to change begin or end date on shift.", text);
    else
        snprintf(full, sizeof full, "%s", text);
    rect_rec box = *r;
    if (!calendar_view) {
        if (row_has_note(r->top, line->id)) return 1;
        box.right = clip_rect.right > client_rect.right ? clip_rect.right : client_rect.right;
    }
    add_hotspot_rect(main_hwnd, full, 0, line->id, &box);
    return 1;
}
