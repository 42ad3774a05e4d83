// The Rule Writer's picture of the current rule. See rule_picture.h.
//
// One routine lays the boxes out for both drawing and hit-testing, so a
// click always finds the node it lands on: box i starts at the left edge +
// 8 + i x (width + 8). Glyphs are made of the drawing layer's primitives and
// the toolbar's icons, so the picture draws the same on any target; each
// glyph keeps inside its box, numbers and arrows sit just above or below it.
#include "views/rule_picture.h"

#include <cstdio>
#include <cstring>

#include "model/cond_node.h"
#include "model/rule_engine.h"
#include "model/rule_writer_state.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "rules/rule_writer_edit.h"
#include "rules/rule_writer_hooks.h"
#include "views/draw.h"
#include "views/icons.h"
#include "views/text_layout.h"
#include "views/toolbar.h"

static rect_rec pic_rect;

// The glyph size the picture uses while the toolbar has not measured its
// own, and the least it uses: the toolbar's buttons on a small grid font
// would make glyphs too small to tell apart.
enum { DEFAULT_GLYPH_SIZE = 26, LEAST_GLYPH_SIZE = 26, BOX_GAP = 8 };

rule_box_geom rule_picture_geometry() {
    rule_box_geom g;
    g.size = tb_size >= LEAST_GLYPH_SIZE ? (int)tb_size : (int)DEFAULT_GLYPH_SIZE;
    g.width = (int)(0.7 * g.size);
    g.height = (int)(1.5 * g.width);
    g.gap = BOX_GAP;
    return g;
}

// The left x of box i.
static int box_left(const rect_rec &r, const rule_box_geom &g, int i) {
    return r.left + g.gap + i * (g.width + g.gap);
}

// ============================================================================
// Numbers, offsets and spans
// ============================================================================

// A number centred on cx with its baseline at y, smaller above 9 or with a
// weekday anchor.
static void draw_step_number(int value, int cx, int y, int small, int size) {
    char t[16];
    snprintf(t, sizeof t, "%d", value);
    font_select(small || value > 9 || value < 0 ? size * 2 / 3 : size * 4 / 5, 0);
    int n = (int)strlen(t), w = text_width(t, n);
    set_text_colors(15, -2);
    draw_text(t, cx - w / 2, y, n);
}

// A day offset below the box: a left arrow for a negative offset, a right
// one for a positive, the absolute value beside it and, with a weekday
// anchor, the anchor's two-letter name.
static void draw_offset_mark(int offset, int anchor, int x, int y, int size) {
    if (!offset && !anchor) return;
    static const char *const days[8] = {"", "Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    int len = size / 3 > 3 ? size / 3 : 3;
    if (offset < 0)
        draw_arrow_left(x, y - 3, len, 2, 1);
    else if (offset > 0)
        draw_arrow_right(x, y - 3, len, 2, 1);
    char t[16];
    snprintf(t, sizeof t, "%d%s", offset < 0 ? -offset : offset,
             anchor > 0 && anchor < 8 ? days[anchor] : "");
    font_select(size * 2 / 3, 0);
    set_text_colors(1, -2);
    draw_text(t, x + len + 2, y, (int)strlen(t));
}

// A span: a down arrow and its number below the box.
static void draw_span_mark(int span, int cx, int y, int size) {
    if (span <= 0) return;
    draw_arrow_down(cx - 4, y - size / 4, 2, size / 4, 8);
    char t[16];
    snprintf(t, sizeof t, "%d", span);
    font_select(size * 2 / 3, 0);
    set_text_colors(8, -2);
    draw_text(t, cx, y, (int)strlen(t));
}

// ============================================================================
// Glyphs
// ============================================================================

// Bars across the box, the chosen ones filled: weekdays (7) and weeks of
// the month (5).
static void draw_bars(const rect_rec &b, const cond_node *n, int count) {
    int h = b.bottom - b.top + 1, bar = h / (count + 1);
    if (bar < 2) bar = 2;
    for (int i = 0; i < count; i++) {
        int y = b.top + i * h / count;
        if (cond_lists_id(n, i + 1))
            fill_rect(b.left, y, b.right, y + bar - 1, 1);
        else
            draw_rect_outline(b.left, y, b.right, y + bar - 1, 7);
    }
}

static void draw_text_glyph(const char *t, const rect_rec &b, int size, int color) {
    font_select(size, 0);
    int n = (int)strlen(t), w = text_width(t, n);
    set_text_colors(color, -2);
    draw_text(t, (b.left + b.right) / 2 - w / 2, (b.top + b.bottom) / 2 + size / 3, n);
}

static const int request_colors[4] = {10, 13, 5, 14};
static const int special_colors[6] = {12, 9, 1, 3, 4, 14};
static const int worker_colors[7] = {12, 1, 9, 3, 4, 6, 13};

// Squares in the given colours for the chosen entries, two to a row.
static void draw_color_marks(const rect_rec &b, const cond_node *n, const int *colors, int count) {
    int w = (b.right - b.left + 1) / 2, row = 0, col = 0;
    for (int i = 0; i < count; i++) {
        if (!cond_lists_id(n, i + 1)) continue;
        int x = b.left + col * w, y = b.top + row * w;
        if (y + w - 1 > b.bottom) break;
        fill_rect(x, y, x + w - 2, y + w - 2, colors[i]);
        if (++col == 2) col = 0, row++;
    }
    draw_rect_outline_r(&b, 7);
}

// The colour behind the node being drawn (the crescent's cut is of it).
static int node_back = 24;

static void draw_node(const cond_node *n, const rect_rec &b, const rule_box_geom &g) {
    int type = cur_rule ? cur_rule->kind_field : 0, cx = (b.left + b.right) / 2;
    int below = b.bottom + g.size / 2 + 1, above = b.top - 2;
    int counting = type == RT_TARGET || type == RT_SEQUENCE || type == RT_MAX_AWAY;
    switch (n->chosen_kind) {
    case CK_STAFF:
        draw_face_icon(&b, 0, 15);
        if (type == RT_STAFFING_LEVEL && n->offset)
            draw_step_number(n->offset, b.right + 2, b.bottom, 1, g.size);
        return;
    case CK_ROTATION:
    case CK_PREREQ:
        draw_pages_icon(&b, 1);
        if (n->chosen_kind == CK_PREREQ) draw_arrow_left(b.left, b.bottom - 2, g.width / 2, 2, 12);
        draw_offset_mark(n->offset, 0, b.left, below, g.size);
        draw_span_mark(n->day_span, cx, below + g.size / 2, g.size);
        return;
    case CK_SKILL:
        draw_tab_frame(&b, 15, 0);
        if ((type == RT_TARGET || type == RT_MAX_AWAY || node_takes_value(n)) && n->offset)
            draw_step_number(n->offset, cx, above, 0, g.size);
        return;
    case CK_CALL: {
        // The crescent fills the box's width: a disc of half the width with
        // a disc of the background taken out of its right side.
        rect_rec c = {cx - g.width, b.top, cx + g.width, b.bottom};
        draw_crescent(&c, n->offset ? 8 : 12, node_back, g.width / 3, 0);
        if (n->offset) {
            if (counting || type == RT_STAFFING_LEVEL) {
                if (type == RT_STAFFING_LEVEL) circle_outline(cx, above - g.size / 4, g.size / 3, 1);
                draw_step_number(n->offset, cx, above, n->weekday != 0, g.size);
            } else {
                draw_offset_mark(n->offset, n->weekday, b.left, below, g.size);
            }
        } else if (n->weekday) {
            draw_offset_mark(0, n->weekday, b.left, below, g.size);
        }
        draw_span_mark(n->day_span, cx, below + g.size / 2, g.size);
        return;
    }
    case CK_PATTERN:
        for (int x = b.left + 1; x <= b.right; x += 3) draw_line(x, b.top, x, b.bottom, 6);
        return;
    case CK_CLINIC_AM:
    case CK_CLINIC_PM:
    case CK_CLINIC_EVE:
    case CK_CLINIC: {
        int mid = (b.top + b.bottom) / 2, h = g.height / 3;
        int top = n->chosen_kind == CK_CLINIC_AM ? mid - h : mid + 1;
        draw_rect_outline_r(&b, 7);
        fill_round_rect(b.left + 1, top, b.right - 1, top + h - 1, n->chosen_kind == CK_CLINIC_EVE ? 4 : 9,
                        3);
        draw_offset_mark(n->offset, 0, b.left, below, g.size);
        return;
    }
    case CK_REQUEST:
        draw_color_marks(b, n, request_colors, 4);
        draw_offset_mark(n->offset, 0, b.left, below, g.size);
        return;
    case CK_SPECIAL_DAY:
        draw_color_marks(b, n, special_colors, 6);
        draw_offset_mark(n->offset, 0, b.left, below, g.size);
        return;
    case CK_WEEKDAY:
        draw_bars(b, n, 7);
        draw_line(b.left, b.top, b.right, b.bottom, 15);
        draw_line(b.left, b.bottom, b.right, b.top, 15);
        return;
    case CK_WORKER: {
        int i = 0;
        for (int y = b.top + 2; y < b.bottom && i < 14; y += 4)
            for (int x = b.left + 2; x < b.right && i < 14; x += 4, i++)
                fill_circle(x, y, 1, cond_lists_id(n, i + 1) ? worker_colors[i % 7] : 7);
        return;
    }
    case CK_OFF:
    case CK_PTO: {
        int top = b.top + g.height / 4;
        draw_rect_outline(b.left, top, b.right, b.bottom, 8);
        draw_rect_outline(cx - g.width / 6, top - g.height / 8, cx + g.width / 6, top, 8);
        for (int y = top + 2; y < b.bottom; y += 3)
            for (int x = b.left + 2; x < b.right; x += 3) fill_rect(x, y, x, y, 8);
        if (counting && n->offset) draw_step_number(n->offset, cx, above, 0, g.size);
        draw_span_mark(n->day_span, cx, below, g.size);
        return;
    }
    case CK_WEEK_OF_MONTH:
        draw_bars(b, n, 5);
        return;
    case CK_NTH_WEEK: {
        int cycle = first_choice(n, 3) + 1, bands = cycle > 1 ? cycle + 1 : 2;
        int h = b.bottom - b.top + 1;
        for (int i = 0; i < bands; i++) {
            int y1 = b.top + i * h / bands, y2 = b.top + (i + 1) * h / bands - 1;
            if (i == n->offset % bands)
                fill_rect(b.left, y1, b.right, y2, 1);
            else
                draw_rect_outline(b.left, y1, b.right, y2, 7);
        }
        return;
    }
    case CK_MONTH:
        draw_rect_outline_r(&b, 15);
        fill_rect(b.left + 1, b.top + 1, b.right - 1, b.top + g.height / 5, 12);
        for (int y = b.top + g.height / 3; y < b.bottom; y += 3) draw_line(b.left + 2, y, b.right - 2, y, 7);
        return;
    case CK_NTH_DAY: {
        char t[16];
        snprintf(t, sizeof t, "q%d", first_choice(n, 27) + 1);
        draw_text_glyph(t, b, g.size * 2 / 3, 15);
        if (n->offset) draw_offset_mark(n->offset, 0, b.left, below, g.size);
        return;
    }
    case CK_TIME: {
        int r = g.width / 2;
        circle_outline(cx, (b.top + b.bottom) / 2, r, 15);
        draw_line(cx, (b.top + b.bottom) / 2, cx, (b.top + b.bottom) / 2 - r + 2, 15);
        draw_line(cx, (b.top + b.bottom) / 2, cx + r - 2, (b.top + b.bottom) / 2, 15);
        if (n->offset) draw_step_number(n->offset, cx, above, 0, g.size);
        return;
    }
    case CK_CONTACT:
        for (int row = 0; row < 4; row++)
            for (int col = 0; col < 3; col++) {
                int x = b.left + 1 + col * g.width / 3, y = b.top + 2 + row * g.height / 4;
                fill_rect(x, y, x + 1, y + 1, 15);
            }
        return;
    case OP_OPEN:
    case OP_CLOSE:
    case OP_OR:
    case OP_MINUS: {
        static const char ops[] = "_()+-";
        char t[2] = {ops[n->chosen_kind - OP_NOP], 0};
        draw_text_glyph(t, b, g.size, 15);
        return;
    }
    case OP_IF:
        draw_text_glyph("if", b, g.size * 4 / 5, 15);
        return;
    case OP_NOT:
        draw_text_glyph("!", b, g.size, 15);
        return;
    case OP_NOP:
        draw_line(b.left + 2, (b.top + b.bottom) / 2, b.right - 2, (b.top + b.bottom) / 2, 15);
        return;
    default:
        draw_rect_outline_r(&b, 7);
        return;
    }
}

// A node's note text as a flag above its box: a short pole and the text.
static void draw_note_flag(const cond_node *n, const rect_rec &b, const rule_box_geom &g) {
    if (!n->note[0]) return;
    int top = b.top - g.size / 2 - 2;
    draw_line(b.left, top, b.left, b.top - 1, 15);
    font_select(g.size * 2 / 3, 0);
    set_text_colors(12, -2);
    draw_text(n->note, b.left + 2, top + g.size / 3, (int)strlen(n->note) > 24 ? 24 : (int)strlen(n->note));
}

// Cycle conditions keep their phase within the cycle chosen.
static void normalise_phase(cond_node *n) {
    if (n->chosen_kind == CK_NTH_WEEK) {
        int cycle = first_choice(n, 3);
        if (cycle > 0 && n->offset > cycle) n->offset = cycle;
    } else if (n->chosen_kind == CK_NTH_DAY) {
        int cycle = first_choice(n, 27) + 1;
        if (cycle > 1 && n->offset >= cycle) n->offset = cycle - 1;
    }
}

// ============================================================================
// Drawing and hit-testing
// ============================================================================

static int hit_test(const point_rec &p) {
    rule_pic_hit = {nullptr, 0, 0};
    if (!cur_rule) return 0;
    rule_box_geom g = rule_picture_geometry();
    int i = 0;
    for (cond_node *n = cur_rule->first_cond; n; n = n->next, i++) {
        int left = box_left(pic_rect, g, i), right = left + g.width - 1;
        if (p.x < left || p.x > right) continue;
        rule_pic_hit.node = n;
        rule_pic_hit.half = p.x < left + g.width / 2 ? 1 : 2;
        rule_pic_hit.insert_x = rule_pic_hit.half == 1 ? left
                                : n->next              ? box_left(pic_rect, g, i + 1)
                                                       : right;
        cur_cond = n;
        return n->chosen_kind;
    }
    return 0;
}

int draw_rule(const rect_rec *r, const point_rec *p) {
    if (!r) return p ? hit_test(*p) : 0;
    pic_rect = *r;
    if (!cur_rule) return 0;
    rule_box_geom g = rule_picture_geometry();
    int top = (r->top + r->bottom) / 2 - g.height / 2;
    int marked = logic_show_all || writer_apply_mode || writer_results ? 16 : 0;
    int i = 0;
    for (cond_node *n = cur_rule->first_cond; n; n = n->next, i++) {
        normalise_phase(n);
        int left = box_left(*r, g, i);
        n->pic_left = left;
        n->pic_right = left + g.width - 1;
        node_back = n == cur_cond ? marked : 24;
        if (n == cur_cond) fill_rect(left - g.gap / 2, r->top, n->pic_right + g.gap / 2, r->bottom, marked);
        rect_rec b = {left, top, n->pic_right, top + g.height - 1};
        draw_node(n, b, g);
        draw_note_flag(n, b, g);
    }
    return 0;
}

int paint_rule_picture(const draw_item_rec *di) {
    if (!di || di->action == DRAW_FOCUS || !di->canvas) return 0;
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return 0;
    uint8_t saved_on = repaint_on;
    repaint_on = 1;
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    set_clip_r(&r);
    fill_rect_r(&r, 24);
    draw_rect_outline_r(&r, 7);
    draw_rule(&r, nullptr);
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
    repaint_on = saved_on;
    return 1;
}

static int hit_at(const point_rec *p) {
    return draw_rule(nullptr, p);
}

void install_rule_picture() {
    rule_paint_hook = paint_rule_picture;
    rule_hit_hook = hit_at;
}
