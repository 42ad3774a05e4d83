// The split cell painter. See split_paint.h.
//
// A cell of n parts (2, or 3 for a three-way split) is cut into n equal
// boxes, across in table view and down in calendar view; takeover k sits
// on the edge between box k and box k + 1.
#include "views/split_paint.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/colors.h"
#include "model/display_name.h"
#include "model/objects.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "model/view_state.h"
#include "rules/avail.h"
#include "rules/avail_marks.h"
#include "rules/split_shift.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/text_layout.h"

uint8_t split_probe;
point_rec split_probe_point;
uint8_t split_probe_hit;

enum {
    SPLIT_PARTS = 3,
    NAME_PAD = 2,      // pixels between a box's left edge and its name
    NAME_MIN_FONT = 6, // the smallest font a long name shrinks to
    MARKER_MAX = 12,   // the largest marker side
    COLOR_PINNED = 62, // the page's highlighted person
    COLOR_MARKED = 11, // the first person the painter emphasises
    COLOR_SELECTED = 14,
    COLOR_EMPHASIS = 16,
    COLOR_TEXT = 15,
};

// One part of a split cell.
struct split_part_rec {
    staff_rec *who; // null: nobody (drawn as "- ")
    int role;       // 0 first person, 1 partner, 2 third person
    rect_rec box;   // where it is drawn
};

// The parts of the cell r in the order they are placed: table view first,
// third, partner across; calendar view first, partner, third down, with
// first and partner swapped when the cell shows the partner.
static int layout_parts(const rect_rec *r, staff_rec *person, staff_rec *first, staff_rec *partner,
                        staff_rec *third, int three_way, split_part_rec *parts) {
    int n = three_way ? 3 : 2;
    split_part_rec order[SPLIT_PARTS] = {{first, 0, {}}, {partner, 1, {}}, {third, 2, {}}};
    if (!calendar_view && three_way) {
        parts[0] = order[0];
        parts[1] = order[2];
        parts[2] = order[1];
    } else {
        for (int k = 0; k < n; k++) parts[k] = order[k];
        if (calendar_view && person && partner && person == partner) {
            parts[0] = order[1];
            parts[1] = order[0];
        }
    }
    int w = r->right - r->left + 1, h = r->bottom - r->top + 1;
    for (int k = 0; k < n; k++) {
        rect_rec &b = parts[k].box;
        b = *r;
        if (calendar_view) {
            b.top = r->top + k * h / n;
            b.bottom = r->top + (k + 1) * h / n - 1;
        } else {
            b.left = r->left + k * w / n;
            b.right = r->left + (k + 1) * w / n - 1;
        }
    }
    return n;
}

// The background of a part: -2 none, else the emphasis colour.
static int part_back(const staff_rec *who, const split_marks_rec *m) {
    if (!m) return -2;
    int id = who ? who->id : 0;
    if (id && id == m->pinned_id) return COLOR_PINNED;
    if (id && id == m->mark_id) return COLOR_MARKED;
    if ((id && id == m->second_id) || m->all) return m->selected ? COLOR_SELECTED : COLOR_EMPHASIS;
    return -2;
}

// The name of a part, its font shrunk a step at a time until it fits the
// box, in the person's staff-type colour with colour coding on.
static void draw_part_name(const split_part_rec *p, int y, service_rec *line, int index) {
    const char *name = p->who ? obj_display_name(p->who) : nullptr;
    if (!name || !*name) name = "- ";
    int len = (int)strlen(name);
    int width = p->box.right - p->box.left + 1 - 2 * NAME_PAD;
    int saved = font_size;
    for (int size = font_size; size > NAME_MIN_FONT && text_width(name, len) > width;) font_select(--size, 0);
    int h = p->box.bottom - p->box.top + 1;
    int baseline = y;
    if (calendar_view || y < p->box.top || y > p->box.bottom)
        baseline = p->box.top + (h + font_ascent - font_descent) / 2;
    int x = p->box.left + NAME_PAD;
    // The mark of a person who may not work that day goes before the name.
    if (p->who && staff_can_work(p->who, index, line) != 0)
        x += draw_sched_marker(x, baseline, p->who, index, main_hwnd, -1);
    int color =
        settings.color_by_type && p->who ? color_of_id(p->who->kind_field, type_color_table) : COLOR_TEXT;
    set_text_colors(color, -2);
    draw_text(name, x, baseline, len);
    if (font_size != saved) font_select(saved, 0);
}

// The takeover time under a marker when printing, in a font of a share of
// the marker's height.
static void print_takeover(const rect_rec *m, const char *text, float share) {
    int saved = font_size;
    int side = m->bottom - m->top + 1;
    font_select((int)(side * share + 0.5f), 0);
    int len = (int)strlen(text);
    int w = text_width(text, len);
    set_text_colors(COLOR_TEXT, -2);
    draw_text(text, (m->left + m->right + 1 - w) / 2, m->bottom + 1 + font_ascent, len);
    font_select(saved, 0);
}

// The square of a marker on the edge after part k: centred on that edge
// in table view, at the cell's right end of it in calendar view.
static rect_rec marker_rect(const split_part_rec *parts, int k) {
    const rect_rec &a = parts[k].box;
    int w = a.right - a.left + 1, h = a.bottom - a.top + 1;
    int side = h < w ? h : w;
    if (side > MARKER_MAX) side = MARKER_MAX;
    rect_rec m;
    if (calendar_view) {
        m.right = a.right - 1;
        m.left = m.right - side + 1;
        m.top = a.bottom + 1 - side / 2;
    } else {
        m.left = a.right + 1 - side / 2;
        m.right = m.left + side - 1;
        m.top = (a.top + a.bottom + 1) / 2 - side / 2;
    }
    m.bottom = m.top + side - 1;
    return m;
}

int draw_split_cell(const rect_rec *r, int y, staff_rec *person, staff_rec *partner, service_rec *line,
                    int index, int view_col, int row, const split_marks_rec *marks) {
    if (!r || split_time_of(line, index) < 0) return 0;
    staff_rec *first = (staff_rec *)find_obj(OBJ_STAFF, line->days->v[index]);
    if (!partner) partner = (staff_rec *)find_obj(OBJ_STAFF, line->spid[index]);
    int third_id = split_third_id(line, index);
    staff_rec *third = third_id ? (staff_rec *)find_obj(OBJ_STAFF, third_id) : nullptr;
    split_part_rec parts[SPLIT_PARTS];
    int n = layout_parts(r, person, first, partner, third, third_id != 0, parts);
    if (split_probe) {
        split_probe_hit = 0;
        for (int k = 0; k < n; k++)
            if (parts[k].role == 1 && point_in_rect(split_probe_point.x, split_probe_point.y, &parts[k].box))
                split_probe_hit = 1;
        return 1;
    }
    if (export_mode) {
        // The parts in the order of the day.
        staff_rec *people[SPLIT_PARTS] = {first, partner, third};
        std::string text;
        for (int k = 0; k < n; k++) {
            if (k) text += " / ";
            text += people[k] ? obj_display_name(people[k]) : "-";
        }
        export_cell(view_col, row, text.c_str(), COLOR_TEXT);
        return 1;
    }
    for (int k = 0; k < n; k++) {
        int back = part_back(parts[k].who, marks);
        if (back != -2) fill_rect_r(&parts[k].box, back);
        draw_part_name(&parts[k], y, line, index);
    }
    // A marker on each takeover edge, with the split's hover text on the
    // screen and the takeover times under it on paper.
    char tip[300];
    split_tip_text(line, index, tip, sizeof tip);
    int t1 = split_time_of(line, index), t2 = third_id ? line->twtm[index] : -1;
    for (int k = 0; k + 1 < n; k++) {
        rect_rec m = marker_rect(parts, k);
        draw_split_marker(&m, 0, 1);
        if (!printing) {
            add_hotspot_rect(main_hwnd, tip, 0, line->id, &m);
            continue;
        }
        char text[60];
        if (!calendar_view && third_id) {
            // Both times once, under the first marker.
            if (k > 0) continue;
            format_time_range(t1, t2, text, sizeof text, " / ", 1, 1);
            print_takeover(&m, text, 0.7f);
        } else {
            format_time_of_day(k == 0 ? t1 : t2, text, 0, 1, 0);
            print_takeover(&m, text, 0.8f);
        }
    }
    return 1;
}

void draw_split_marker(const rect_rec *r, int outline, int active) {
    if (!r) return;
    int w = r->right - r->left + 1, h = r->bottom - r->top + 1;
    int side = w < h ? w : h;
    if (side < 3) return;
    int l = r->left + (w - side) / 2, t = r->top + (h - side) / 2;
    int rt = l + side - 1, b = t + side - 1, mid = (t + b) / 2, slant = side / 4;
    int upper = active ? 1 : 7, lower = active ? 4 : 7, edge = active ? 15 : 7;
    // The cut between the halves rises to the right.
    fill_quad(l, t, rt, t, rt, mid - slant, l, mid + slant, upper, edge);
    fill_quad(l, mid + slant, rt, mid - slant, rt, b, l, b, lower, edge);
    if (outline > 0) {
        uint8_t saved = pen_width;
        pen_width = (uint8_t)outline;
        draw_rect_outline(l, t, rt, b, 0);
        pen_width = saved;
    }
}

int probe_split_cell(const rect_rec *r, service_rec *line, int index, point_rec pt) {
    uint8_t saved_probe = split_probe, saved_repaint = repaint_on;
    split_probe = 1;
    split_probe_point = pt;
    split_probe_hit = 0;
    repaint_on = 0;
    int split = draw_split_cell(r, r ? r->bottom : 0, nullptr, nullptr, line, index, 0, 0, nullptr);
    repaint_on = saved_repaint;
    split_probe = saved_probe;
    return split && split_probe_hit;
}

obj_rec *split_partner_at_cursor(obj_rec *r) {
    service_rec *line = cur_row ? (service_rec *)find_obj(OBJ_LINE, cur_row->id) : nullptr;
    if (!line || line != (service_rec *)cur_row) return r;
    int index = column_day_index(cursor_col);
    if (!is_split_cell(line, index)) return r;
    // In calendar format cell_rect asks the calendar painter's probe.
    rect_rec cell;
    if (!cell_rect(cursor_col, cursor_row, &cell)) return r;
    if (!probe_split_cell(&cell, line, index, mouse_pos)) return r;
    staff_rec *partner = split_partner_on(line, day_of_index(index));
    return partner ? partner : r;
}
