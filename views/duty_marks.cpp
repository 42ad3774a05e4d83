// Duty-hour markers of the statistics view. See duty_marks.h.
//
// Each rule has its own place in the week cell, so that several rules can
// fire in one week and still be told apart: the over-80-hours and the
// call-nights arrows on the right edge (top and bottom), the days-off arrow
// on the left edge, and the two per-day rules as arrows pointing down from
// the top. Each marker carries its own hover region.
#include "views/duty_marks.h"

#include "model/records.h"
#include "platform/dc.h"
#include "rules/duty_box.h"
#include "rules/duty_hours.h"
#include "shell/messages.h"
#include "views/draw.h"
#include "views/hotspots.h"

enum marker_place { AT_RIGHT_TOP, AT_RIGHT_BOTTOM, AT_LEFT, AT_TOP_LEFT, AT_TOP_RIGHT };

struct duty_mark_rec {
    int rule;  // duty_rule_code
    int fill;  // the cell's shade when the report shows this rule
    int color; // the marker's colour
    int place; // marker_place
};

static const duty_mark_rec duty_marks[] = {
    {DR_HOURS, 11, 1, AT_RIGHT_TOP}, {DR_CALLS, 25, 12, AT_RIGHT_BOTTOM}, {DR_DAYS_OFF, 10, 9, AT_LEFT},
    {DR_LONG, 37, 3, AT_TOP_LEFT},   {DR_REST, 39, 46, AT_TOP_RIGHT},
};

// The triangle of a marker inside the cell (inclusive sides): right arrows
// on the edges, down arrows hanging from the top.
static void marker_points(const rect_rec *c, int place, plat_point pt[3]) {
    int h = c->bottom - c->top + 1, w = c->right - c->left + 1;
    int a = h / 3 < 3 ? 3 : h / 3 > 6 ? 6 : h / 3;
    int mid = (c->top + c->bottom) / 2;
    int x, y;
    switch (place) {
    case AT_RIGHT_TOP:
    case AT_RIGHT_BOTTOM:
        x = c->right - 1;
        y = place == AT_RIGHT_TOP ? c->top + 1 + a : c->bottom - 1 - a;
        pt[0] = {x, y}, pt[1] = {x - a, y - a}, pt[2] = {x - a, y + a};
        break;
    case AT_LEFT:
        x = c->left + 1;
        pt[0] = {x + a, mid}, pt[1] = {x, mid - a}, pt[2] = {x, mid + a};
        break;
    default:
        x = c->left + w * (place == AT_TOP_LEFT ? 1 : 2) / 3;
        y = c->top + 1;
        pt[0] = {x, y + a}, pt[1] = {x - a, y}, pt[2] = {x + a, y};
        break;
    }
}

int duty_hour_flags(const staff_rec *s, int week, const rect_rec *cell) {
    if (!s || !cell || week < 1) return 0;
    duty_week_rec weeks[4];
    duty_weeks_from(s, week, weeks, 4);
    int bits = duty_rules_broken(weeks, 4);
    if (!bits) return 0;
    int first_jd = duty_week_first + 7 * (week - 1);
    for (const duty_mark_rec &m : duty_marks) {
        if (!((bits >> m.rule) & 1) || m.rule != duty_report_rule) continue;
        fill_rect(cell->left + 1, cell->top + 1, cell->right - 1, cell->bottom - 1, m.fill);
    }
    for (const duty_mark_rec &m : duty_marks) {
        if (!((bits >> m.rule) & 1)) continue;
        plat_point pt[3];
        marker_points(cell, m.place, pt);
        fill_polygon(pt, 3, m.color);
        char text[300];
        if (duty_rule_text(m.rule, weeks, 4, first_jd, text, sizeof text) <= 0) continue;
        rect_rec box = {pt[0].x, pt[0].y, pt[0].x, pt[0].y};
        for (const plat_point &p : pt) {
            if (p.x < box.left) box.left = p.x;
            if (p.x > box.right) box.right = p.x;
            if (p.y < box.top) box.top = p.y;
            if (p.y > box.bottom) box.bottom = p.y;
        }
        rect_inflate(&box, 1);
        add_hotspot_rect(main_hwnd, text, 0, s->id, &box);
    }
    return bits;
}
