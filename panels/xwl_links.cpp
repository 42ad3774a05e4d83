// Staffing links. See xwl_links.h.
#include "panels/xwl_links.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "shell/messages.h"
#include "views/draw.h"
#include "views/hotspots.h"

// Answers whether a staffing link is filled in and in force on a given day, and paints its marker.
// Each test takes a null link or record as no, and the compound tests build on xwl_is_set.
const char XWL_BY_INDIVIDUAL[] = "-- by individual --";
const char XWL_ENTIRE_SCHEDULE[] = "-- Entire schedule --";
const char XWL_SELECT[] = "-- Select --";

enum { XWL_MARK_HOVER = 0 }; // the marker's hover region is a plain tip

int xwl_is_set(const xwl_link_rec *x) {
    return x && x->xwld[0] && x->xwls[0];
}

int xwl_has_text(const xwl_link_rec *x) {
    return x && (x->xwld[0] || x->xwls[0]);
}

int xwl_is_by_individual(const xwl_link_rec *x) {
    return x && strcmp(x->xwld, XWL_BY_INDIVIDUAL) == 0;
}

int has_alter_ego_link(const staff_rec *s) {
    return s && s->xwl.xwly == 'E' && xwl_is_set(&s->xwl);
}

int staff_link_ok(const xwl_link_rec *x, const obj_rec *owner, int jd) {
    if (!x) return 0;
    // With xwlb set, a day the owner already fills blocks the link. An index outside 1 to
    // DAY_LAST_INDEX skips this test, so only the stop day decides.
    if (x->xwlb && owner && owner->days) {
        int index = day_index(jd);
        if (index >= 1 && index <= DAY_LAST_INDEX && owner->days->v[index]) return 0;
    }
    // The stop day itself is excluded: with xwej 100 the link holds on day 99 but not on 100.
    return !x->xwej || jd < x->xwej;
}

int staff_link_active(const service_rec *s, int jd) {
    return s && xwl_is_set(&s->xwl) && staff_link_ok(&s->xwl, s, jd);
}

void draw_xwl_mark(int x, int y, int small, const xwl_link_rec *link, win_rec *window) {
    int r = small ? 2 : 4;
    draw_ellipse(x + 1, y - 1, r, 12, 0, 0);
    if (small)
        draw_ellipse(x, y, r, 1, 0, 0);
    else
        draw_ellipse(x - 1, y + 1, r, 1, 0, 0);
    // Without a link the circles stand alone, with no hover text.
    if (!link) return;
    char text[160];
    snprintf(text, sizeof text, "Staffing link to:  %s / %s", link->xwld, link->xwls);
    add_hotspot(window ? window : main_hwnd, text, XWL_MARK_HOVER, 0, x - 3, y - 3, x + 3, y + 3);
}
