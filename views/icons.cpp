// The drawn icons (see icons.h).
//
// Sizes follow the rectangle given, so that one routine serves the strip's
// buttons, the larger owner-drawn buttons and paper. Coordinates inside an
// icon are fractions of its rectangle, truncated like the rest of the
// layout.
#include "views/icons.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "views/clinic_label.h"
#include "views/draw.h"
#include "views/page_layout.h"
#include "views/text_layout.h"

// The rectangle shrunk by the inset on every side.
static rect_rec inset_of(const rect_rec *r, int inset) {
    // Nothing stops the sides from crossing: a width of 6 with an inset of 4 gives a width of -2,
    // so callers must keep the inset below half the size.
    return {r->left + inset, r->top + inset, r->right - inset, r->bottom - inset};
}

static int width_of(const rect_rec &r) {
    return r.right - r.left;
}
static int height_of(const rect_rec &r) {
    return r.bottom - r.top;
}

// A filled triangle of three points.
static void triangle(int x1, int y1, int x2, int y2, int x3, int y3, int color) {
    // The fourth point closes the outline, but the polygon call is told to use three.
    plat_point p[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x1, y1}};
    draw_polygon(p, 3, color, 1);
}

int draw_tab_frame(const rect_rec *r, int color, int marked) {
    // The diagonal with d equal to CUT joins the starts of the top and left edges. An unmarked tab
    // steps from 2 by 3, so CUT - 2 must stay a multiple of 3 or the corner is left open.
    enum { CUT = 5 };
    draw_line(r->left + CUT, r->top, r->right, r->top, color);
    draw_line(r->right, r->top, r->right, r->bottom, color);
    draw_line(r->left, r->bottom, r->right, r->bottom, color);
    draw_line(r->left, r->top + CUT, r->left, r->bottom, color);
    // The cut corner: diagonals at 2 and 5, or at 2 to 5 for a marked tab.
    for (int d = 2; d <= CUT; d += marked ? 1 : 3) draw_line(r->left, r->top + d, r->left + d, r->top, color);
    return 0;
}

int draw_pages_icon(const rect_rec *r, int second_color) {
    // Each page takes 0.6 of the rectangle and the rear one is offset by half a page. A width of
    // 20 gives pages 12 wide, the front at 0 to 12 and the rear at 6 to 18.
    int w = (int)(width_of(*r) * 0.6), h = (int)(height_of(*r) * 0.6);
    int dx = w / 2, dy = h / 2;
    rect_rec a = {r->left, r->top, r->left + w, r->top + h};
    rect_rec b = {a.left + dx, a.top + dy, a.right + dx, a.bottom + dy};
    // The rear page is painted first so that the front page covers their overlap. A negative
    // second_color means the rear outline uses 15 like the front.
    fill_rect_r(&b, 0);
    draw_rect_outline_r(&b, second_color >= 0 ? second_color : 15);
    fill_rect_r(&a, 0);
    draw_rect_outline_r(&a, 15);
    // Lines join matching corners of the two pages. They come after both fills, which would
    // otherwise hide them.
    draw_line(a.left, a.top, b.left, b.top, 15);
    draw_line(a.right, a.top, b.right, b.top, 15);
    draw_line(a.left, a.bottom, b.left, b.bottom, 15);
    draw_line(a.right, a.bottom, b.right, b.bottom, 15);
    return 0;
}

// Draws a disc, then covers part of it with a larger circle in the background colour; what stays
// visible is the crescent. back must therefore match what lies behind the icon, and dx, dy point
// away from the side that remains.
int draw_crescent(const rect_rec *r, int disc, int back, int dx, int dy) {
    int rad = width_of(*r) / 4;
    int cx = (r->left + r->right) / 2, cy = (r->top + r->bottom) / 2;
    rect_rec saved;
    get_clip_rect(&saved);
    rect_rec cut;
    // The covering circle can reach past r: at a width of 20, rad is 5, and with dx = 5 its right
    // end is at 10 + 5 + 7 = 22. Intersecting with the clip in force, not replacing it, also
    // respects a narrower clip set by the caller.
    intersect_rect(&cut, &saved, r);
    set_clip_r(&cut);
    fill_circle(cx, cy, rad, disc);
    fill_circle(cx + dx, cy + dy, rad + 2, back);
    // Without this the caller's later drawing would stay confined to the icon.
    set_clip_r(&saved);
    return 0;
}

int draw_call_icon(const rect_rec *r, int back, int grey) {
    // The cover moves 5 to the right, so the left side of the disc remains.
    return draw_crescent(r, grey ? 7 : 12, back, 5, 0);
}

int draw_moon_icon(const rect_rec *r, int back) {
    // The cover moves right and down, so the upper left of the disc remains.
    return draw_crescent(r, 15, back, 4, 4);
}

int draw_shift_icon(const rect_rec *r, int color) {
    // The bars' height follows the width, not the height, so a wide, low rectangle would be
    // overrun. At a width of 20 a bar is 16 high, and the second, 3 lower, ends 20 below the top.
    int h = (int)(width_of(*r) * 0.8);
    int x = r->left + width_of(*r) / 3, y = r->top + 1;
    fill_rect(x, y, x + 1, y + h, color);
    fill_rect(x + 3, y + 3, x + 4, y + 3 + h, color);
    return 0;
}

int draw_clinic_icon(int x, int y, int scale_up) {
    // The labels are drawn at the global draw_scale, so it is raised for the duration and must be
    // restored before returning. A scale_up of 0 keeps the current scale.
    float saved = draw_scale;
    draw_scale = saved + scale_up;
    int step = (int)(3 * draw_scale);
    for (int k = 0; k < 4; k++)
        draw_clinic_label(nullptr, 0, x + (k % 2) * 3 * step, y + (k / 2) * step, 1, 1, 1, nullptr);
    draw_scale = saved;
    return 0;
}

int draw_sigma_icon(const rect_rec *r, int inset, int color) {
    rect_rec b = inset_of(r, inset);
    // One continuous stroke: top right to top left, in to the centre, back out to bottom left,
    // then bottom right.
    int mx = b.left + width_of(b) / 2, my = (b.top + b.bottom) / 2;
    draw_line(b.right, b.top, b.left, b.top, color);
    draw_line(b.left, b.top, mx, my, color);
    draw_line(mx, my, b.left, b.bottom, color);
    draw_line(b.left, b.bottom, b.right, b.bottom, color);
    return 0;
}

int draw_face_icon(const rect_rec *r, int inset, int color) {
    rect_rec b = inset_of(r, inset);
    int w = width_of(b), cy = b.top + height_of(b) / 2;
    // Eyes have a sixth of the width as radius, at least 1, and sit a quarter in from either side.
    int er = w / 6 > 1 ? w / 6 : 1;
    int lx = b.left + w / 4, rx = b.right - w / 4;
    circle_outline(lx, cy, er, color);
    circle_outline(rx, cy, er, color);
    fill_circle(lx, cy, 0, color);
    fill_circle(rx, cy, 0, color);
    // The brows mirror each other, both rising by one towards the middle of the face.
    draw_line(lx - er, cy - er - 2, lx + er, cy - er - 3, color);
    draw_line(rx - er, cy - er - 3, rx + er, cy - er - 2, color);
    draw_line(b.left + w / 2, cy, b.left + w / 2 - 1, b.bottom - 1, color);
    return 0;
}

int draw_site_icon(const rect_rec *r, int inset, int color) {
    rect_rec b = inset_of(r, inset);
    // The roof takes the upper third. Its slopes run the full width while the walls stand one unit
    // in, which leaves eaves.
    int roof = b.top + height_of(b) / 3;
    draw_rect_outline(b.left + 1, roof, b.right - 1, b.bottom, color);
    draw_line(b.left, roof, (b.left + b.right) / 2, b.top, color);
    draw_line((b.left + b.right) / 2, b.top, b.right, roof, color);
    int mid = (b.left + b.right) / 2;
    // The door is 2 wide, centred, and a third of the height.
    draw_rect_outline(mid - 1, b.bottom - height_of(b) / 3, mid + 1, b.bottom, color);
    fill_rect(b.left + 3, roof + 2, b.left + 4, roof + 3, color);
    fill_rect(b.right - 4, roof + 2, b.right - 3, roof + 3, color);
    return 0;
}

int draw_table_icon(const rect_rec *r, int color, int inset) {
    rect_rec b = inset_of(r, inset);
    draw_rect_outline_r(&b, color);
    for (int k = 1; k <= 3; k++) {
        // Multiplying before dividing spreads the rounding: a height of 18 puts the lines at 4, 9
        // and 13.
        int y = b.top + k * height_of(b) / 4;
        draw_line(b.left, y, b.right, y, color);
    }
    // Columns are a third of the width apart, but never less than 3. The minimum also ends the
    // loop, since a width below 3 would give a step of 0. A width of 20 puts lines at 6, 12 and
    // 18.
    for (int x = b.left + width_of(b) / 3; x<b.right; x += width_of(b) / 3> 2 ? width_of(b) / 3 : 3)
        draw_line(x, b.top, x, b.bottom, color);
    return 0;
}

int draw_calendar_icon(const rect_rec *r, int color, int flags) {
    fill_rect_r(r, 0);
    // Bit 1 of flags swaps the flat outline for a light and dark frame, in which case color serves
    // for the day number alone. Bit 2 adds a thin stripe under the top edge.
    if (flags & 1)
        draw_3d_frame(r, 0, 7);
    else
        draw_rect_outline_r(r, color);
    if (flags & 2) fill_rect(r->left + 1, r->top + 1, r->right - 1, r->top + 2, 1);
    // The result is dropped; the call comes ahead of the reads of today_mday and today_month
    // below, so keep that order.
    today_day_number();
    static const char *const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char day[8];
    snprintf(day, sizeof day, "%d", today_mday);
    // Turns a month of 1 to 12 into an index of 0 to 11: 1 gives 12 % 12 = 0, and 12 gives 23 % 12
    // = 11.
    const char *month = months[(today_month + 11) % 12];
    int saved = font_size;
    int h = height_of(*r);
    // Month and day each get half the height as font size, with a floor of 6. The font must be
    // selected before text_width, because the centring depends on the measured width. The previous
    // size is selected again at the end.
    font_select(h / 2 > 6 ? h / 2 : 6, 0);
    set_text_colors(12, -2);
    int w = text_width(month, (int)strlen(month));
    draw_text(month, (r->left + r->right - w) / 2, r->top + h / 2, (int)strlen(month));
    set_text_colors(color, -2);
    w = text_width(day, (int)strlen(day));
    draw_text(day, (r->left + r->right - w) / 2, r->bottom - 1, (int)strlen(day));
    font_select(saved, 0);
    return 0;
}

int draw_content_icon(const rect_rec *r, int top, int bottom, int shift) {
    int cx = (r->left + r->right) / 2, rad = width_of(*r) / 4;
    // The circles sit a third in from top and bottom, and shift moves both together. The lower one
    // is drawn first, so where they overlap the upper one lies in front.
    int y1 = r->top + height_of(*r) / 3 + shift, y2 = r->bottom - height_of(*r) / 3 + shift;
    fill_circle(cx, y2, rad, bottom);
    circle_outline(cx, y2, rad, 15);
    fill_circle(cx, y1, rad, top);
    circle_outline(cx, y1, rad, 15);
    return 0;
}

int draw_info_icon(const rect_rec *r, int color) {
    int cx = (r->left + r->right) / 2, h = height_of(*r);
    // The dot is a fifth of the way down and the stem begins at two fifths. A short stroke to the
    // left at the stem's head and a wider one at its foot complete the letter.
    fill_circle(cx, r->top + h / 5, 1, color);
    fill_rect(cx - 1, r->top + 2 * h / 5, cx, r->bottom - 2, color);
    draw_line(cx - 3, r->top + 2 * h / 5, cx, r->top + 2 * h / 5, color);
    draw_line(cx - 3, r->bottom - 1, cx + 3, r->bottom - 1, color);
    return 0;
}

int draw_tally_range_icon(const rect_rec *r, int inset, int color) {
    rect_rec b = inset_of(r, inset);
    // The sigma gets the left half and the arrow the rest. The inset is already in b, so 0 is
    // passed on; passing it again would shrink the sigma twice.
    rect_rec s = {b.left, b.top, b.left + width_of(b) / 2, b.bottom};
    draw_sigma_icon(&s, 0, color);
    int y = (b.top + b.bottom) / 2;
    draw_line(s.right + 1, y, b.right - 2, y, color);
    draw_arrow_right(b.right, y, 3, 2, color);
    return 0;
}

int draw_highlight_icon(const rect_rec *r, int outline, int inset) {
    rect_rec b = inset_of(r, inset);
    fill_rect_r(&b, 11);
    draw_rect_outline_r(&b, outline);
    return 0;
}

int draw_help_icon(const rect_rec *r) {
    fill_rect_r(r, 14);
    draw_rect_outline_r(r, 15);
    int saved = font_size;
    // The style is set before the font is selected, here and when undoing it. It returns to 0 and
    // not to a saved value, so a caller using another style must set it again.
    text_style_set(1);
    font_select(height_of(*r) - 2 > 6 ? height_of(*r) - 2 : 6, 0);
    set_text_colors(15, -2);
    int w = text_width("?", 1);
    draw_text("?", (r->left + r->right - w) / 2, r->bottom - 2, 1);
    text_style_set(0);
    font_select(saved, 0);
    return 0;
}

int draw_news_arrow(const rect_rec *r, int inset, int color) {
    rect_rec b = inset_of(r, inset);
    // The tip is at the middle of the right edge and the base at half the width, so the left half
    // of the rectangle stays empty.
    triangle(b.right, (b.top + b.bottom) / 2, b.right - width_of(b) / 2, b.top, b.right - width_of(b) / 2,
             b.bottom, color);
    return 0;
}

int draw_all_staff_icon(int marked, const rect_rec *r, int grey) {
    int k = 0;
    // One thin bar for each skill, 4 apart, until the next would touch the right edge. A width of
    // 20 shows four, at 3, 7, 11 and 15; later skills are left out.
    for (obj_rec *o = skill_list; o; o = o->next, k++) {
        int x = r->left + 3 + 4 * k;
        if (x >= r->right - 1) break;
        // The cast relies on skill_list holding nothing but skill_rec objects. When grey, the
        // record's colour is not read.
        int color = grey ? 7 : ((skill_rec *)o)->color;
        fill_rect(x, r->top + 3, x + 1, r->bottom - 1, color);
    }
    draw_tab_frame(r, grey ? 7 : 15, marked);
    return 0;
}

int draw_arrow_head(const rect_rec *box, int kind, int color) {
    if (!box) return 0;
    arrow_shape a;
    // arrow_head_shape works out the geometry and this routine just draws it. A shape that is
    // neither filled nor a bar draws nothing.
    arrow_head_shape(box, kind, &a);
    if (a.kind == ARROW_FILLED) {
        // A filled quadrilateral whose fourth point repeats the first.
        fill_quad(a.pts[0].x, a.pts[0].y, a.pts[1].x, a.pts[1].y, a.pts[2].x, a.pts[2].y, a.pts[3].x,
                  a.pts[3].y, color, color);
    } else if (a.kind == ARROW_BAR) {
        draw_rect_outline(a.bar.left, a.bar.top, a.bar.right, a.bar.bottom, color);
        draw_line(a.lines[0][0].x, a.lines[0][0].y, a.lines[0][1].x, a.lines[0][1].y, 0);
    }
    return 0;
}

// x, y is the tip; len runs away from it along the arrow and half is the spread to either side.
int draw_arrow_left(int x, int y, int len, int half, int color) {
    triangle(x, y, x + len, y - half, x + len, y + half, color);
    return 0;
}

int draw_arrow_right(int x, int y, int len, int half, int color) {
    triangle(x, y, x - len, y - half, x - len, y + half, color);
    return 0;
}

// Here half comes before len, the reverse of the left and right arrows. Both are ints, so the
// compiler will not notice a mix-up.
int draw_arrow_up(int x, int y, int half, int len, int color) {
    triangle(x, y, x - half, y + len, x + half, y + len, color);
    return 0;
}

int draw_arrow_down(int x, int y, int half, int len, int color) {
    // The tip lands 2 to the right of the x given. Callers that want it exactly at a point pass x
    // - 2, as draw_dropdown_arrow and draw_open_web_icon do; changing this offset means changing
    // them too.
    x += 2;
    triangle(x, y, x - half, y - len, x + half, y - len, color);
    return 0;
}

int draw_dropdown_arrow(const rect_rec *r, int color, int x) {
    // The rectangle sets just the size and height of the arrow; its place across comes from x. A
    // height of 20 gives h = 5, so the arrow's left corner is at x + 2 and its tip at x + 7.
    int h = height_of(*r) / 4 > 2 ? height_of(*r) / 4 : 2;
    int cx = x + h + 2, cy = (r->top + r->bottom) / 2 + h / 2;
    return draw_arrow_down(cx - 2, cy, h, h, color);
}

int draw_date_step_button(const rect_rec *r, int color, int right) {
    fill_round_rect_r(r, 39, 6);
    // The arrow fills the middle third. At a width of 30, len is 10, so the right arrow has its
    // base at 10 and its tip at 20.
    int cy = (r->top + r->bottom) / 2, len = width_of(*r) / 3, half = height_of(*r) / 4;
    if (right)
        draw_arrow_right(r->right - len, cy, len, half, color);
    else
        draw_arrow_left(r->left + len, cy, len, half, color);
    return 0;
}

int draw_today_button(const rect_rec *r, int, int disabled) {
    int cx = (r->left + r->right) / 2, cy = (r->top + r->bottom) / 2;
    int rad = (width_of(*r) < height_of(*r) ? width_of(*r) : height_of(*r)) / 2;
    int ring = disabled ? 7 : 1;
    // Discs are painted from large to small, each covering the middle of the one before. A radius
    // of 12 gives a ring from 12 to 8, a gap in colour 0, and a centre of 3.
    fill_circle(cx, cy, rad, ring);
    fill_circle(cx, cy, rad * 2 / 3, 0);
    fill_circle(cx, cy, rad / 4, disabled ? 7 : 12);
    return 0;
}

// An arrow across a rectangle, pointing left or right.
static void side_arrow(const rect_rec *r, int color, int disabled, int right) {
    int c = disabled ? 7 : color;
    // The minimum of 1 keeps the head from flattening to a line in a very low rectangle.
    int cy = (r->top + r->bottom) / 2, half = height_of(*r) / 3 > 1 ? height_of(*r) / 3 : 1;
    int len = width_of(*r) / 2;
    if (right) {
        // The shaft stops where the head's base begins, half the width from the tip.
        draw_line(r->left, cy, r->right - len, cy, c);
        draw_arrow_right(r->right, cy, len, half, c);
    } else {
        draw_line(r->left + len, cy, r->right, cy, c);
        draw_arrow_left(r->left, cy, len, half, c);
    }
}

int draw_left_arrow_icon(const rect_rec *r, int color, int disabled) {
    side_arrow(r, color, disabled, 0);
    return 0;
}

int draw_right_arrow_icon(const rect_rec *r, int color, int disabled) {
    side_arrow(r, color, disabled, 1);
    return 0;
}

int draw_span_arrows(const rect_rec *r, int color, int disabled, int end_bars, int fill) {
    if (fill) fill_rect_r(r, 16);
    int c = disabled ? 7 : color;
    int cy = (r->top + r->bottom) / 2, half = height_of(*r) / 3 > 1 ? height_of(*r) / 3 : 1;
    int len = width_of(*r) / 4 > 2 ? width_of(*r) / 4 : 2;
    // End bars push both tips inwards by 3 to make room for the bars.
    int l = r->left + (end_bars ? 3 : 0), rt = r->right - (end_bars ? 3 : 0);
    draw_line(l + len, cy, rt - len, cy, c);
    draw_arrow_left(l, cy, len, half, c);
    draw_arrow_right(rt, cy, len, half, c);
    // draw_end_bars paints from x to x + 1, so right - 1 keeps the second bar inside the
    // rectangle.
    if (end_bars) draw_end_bars(r->left, r->right - 1, r, c);
    return 0;
}

int draw_end_bars(int x1, int x2, const rect_rec *r, int color) {
    fill_rect(x1, r->top, x1 + 1, r->bottom, color);
    fill_rect(x2, r->top, x2 + 1, r->bottom, color);
    return 0;
}

int draw_cycle_icon(const rect_rec *r, int color, int outline) {
    int cx = (r->left + r->right) / 2, cy = (r->top + r->bottom) / 2;
    // The radius is half the shorter side less 1, so the outline stays off the edge.
    int rad = (width_of(*r) < height_of(*r) ? width_of(*r) : height_of(*r)) / 2 - 1;
    circle_outline(cx, cy, rad, outline);
    // The top arrow points right and the bottom one left, so the circle reads as turning
    // clockwise.
    draw_arrow_right(cx + 2, r->top + 1, 3, 2, color);
    draw_arrow_left(cx - 2, r->bottom - 1, 3, 2, color);
    return 0;
}

int draw_lock_icon(const rect_rec *r, int color, int open) {
    // The padlock keeps its shape in a wide or tall button: it is drawn in
    // the square at the middle of r, so the shackle stays inside it.
    int side = width_of(*r) < height_of(*r) ? width_of(*r) : height_of(*r);
    // Centres the square: in a 40 x 20 button, side is 20 and left is 10 from the button's edge.
    // From here on r points to the local square, not to the caller's rectangle.
    int left = (r->left + r->right - side) / 2, top = (r->top + r->bottom - side) / 2;
    rect_rec sq = {left, top, left + side, top + side};
    r = &sq;
    int w = side, h = side;
    rect_rec body = {r->left + w / 5, r->top + h / 2, r->right - w / 5, r->bottom};
    // An open lock has its shackle moved a quarter to the right and lifted by its radius.
    int cx = (r->left + r->right) / 2 + (open ? w / 4 : 0);
    int rad = w / 4 > 1 ? w / 4 : 1;
    // The shackle is a whole circle. When closed it is centred on the body's top edge, and the
    // body, filled afterwards, hides its lower half, so the order matters.
    circle_outline(cx, body.top - (open ? rad : 0), rad, color);
    fill_rect_r(&body, color);
    return 0;
}

int draw_scales_icon(const rect_rec *r, int color) {
    int cx = (r->left + r->right) / 2, h = height_of(*r), w = width_of(*r);
    draw_line(cx, r->top + 2, cx, r->bottom, color);
    triangle(cx, r->top, cx - 2, r->top + 3, cx + 2, r->top + 3, color);
    // The beam is a quarter of the way down. The pans are lines at half height, each a third of
    // the width, and the foot spans roughly the middle third.
    int beam = r->top + h / 4;
    draw_line(r->left + 1, beam, r->right - 1, beam, color);
    draw_line(r->left, r->top + h / 2, r->left + w / 3, r->top + h / 2, color);
    draw_line(r->right - w / 3, r->top + h / 2, r->right, r->top + h / 2, color);
    draw_line(r->left + w / 3 - 1, r->bottom, r->right - w / 3 + 1, r->bottom, color);
    return 0;
}

int draw_target_icon(const rect_rec *r) {
    int cx = (r->left + r->right) / 2, cy = (r->top + r->bottom) / 2;
    int rad = (width_of(*r) < height_of(*r) ? width_of(*r) : height_of(*r)) / 2;
    // The white disc goes first so that the rings show on it. A radius of 12 puts the rings at 12
    // and 8 and the centre at 4.
    fill_circle(cx, cy, rad, 0);
    circle_outline(cx, cy, rad, 12);
    circle_outline(cx, cy, rad * 2 / 3, 1);
    fill_circle(cx, cy, rad / 3, 12);
    return 0;
}

int draw_upload_icon(const rect_rec *r, int color, int underline) {
    int w = width_of(*r), cx = (r->left + r->right) / 2;
    // The stem is about as wide as tray, while the head spreads by tray to either side and so is
    // twice as wide. A width of 20 gives 6 and 12. The stem starts at half height, where the head
    // ends.
    int tray = (int)(w * 0.3);
    fill_rect(cx - tray / 2, (r->top + r->bottom) / 2, cx + tray / 2, r->bottom - 2, color);
    draw_arrow_up(cx, r->top, tray, (r->bottom - r->top) / 2, color);
    if (underline) draw_line(r->left, r->bottom, r->right, r->bottom, color);
    return 0;
}

// A small figure beside a web arrow.
static void figure(int x, int y, int color) {
    fill_circle(x, y, 1, color);
    fill_rect(x - 1, y + 2, x + 1, y + 5, color);
}

int draw_save_web_icon(const rect_rec *r, int color) {
    draw_arrow_up((r->left + r->right) / 2, r->top, width_of(*r) / 4, height_of(*r) / 2, color);
    figure(r->right - 2, (r->top + r->bottom) / 2, color);
    return 0;
}

int draw_open_web_icon(const rect_rec *r, int color) {
    // The 2 taken off cancels the offset inside draw_arrow_down, which centres the tip.
    draw_arrow_down((r->left + r->right) / 2 - 2, r->bottom, width_of(*r) / 4, height_of(*r) / 2, color);
    figure(r->right - 2, r->top + 2, color);
    return 0;
}

int draw_3d_frame(const rect_rec *r, int light, int dark) {
    // Light on top and left with dark on bottom and right looks raised; swapping the two colours
    // makes the frame look sunken.
    draw_line(r->left, r->top, r->right, r->top, light);
    draw_line(r->left, r->top, r->left, r->bottom, light);
    draw_line(r->left, r->bottom, r->right, r->bottom, dark);
    draw_line(r->right, r->top, r->right, r->bottom, dark);
    return 0;
}

int draw_sort_glyph(const rect_rec *r, int color) {
    triangle(r->left, r->top, r->right, r->top, (r->left + r->right) / 2, r->bottom, color);
    return 0;
}

int draw_tutorial_icons(const rect_rec *r, int back) {
    int h = height_of(*r), x = r->left;
    // Each icon gets a square with the row's height as its side, followed by a gap of 4. The width
    // of r is not consulted, so the caller must have room for six squares.
    rect_rec b = {x, r->top, x + h, r->bottom};
    draw_face_icon(&b, 1, 15);
    b.left += h + 4, b.right += h + 4;
    draw_pages_icon(&b, 15);
    b.left += h + 4, b.right += h + 4;
    // back is passed on as the crescent's covering colour, so it must be the colour behind the
    // row.
    draw_call_icon(&b, back, 0);
    b.left += h + 4, b.right += h + 4;
    draw_clinic_icon(b.left, b.top + 2, 0);
    b.left += h + 4, b.right += h + 4;
    draw_tally_range_icon(&b, 1, 15);
    b.left += h + 4, b.right += h + 4;
    draw_table_icon(&b, 15, 1);
    // Six squares and five gaps: a height of 16 gives 6 * 16 + 5 * 4 = 116.
    return b.right - r->left;
}
