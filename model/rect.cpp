// Rectangles, points, swaps and the geometry of arrows.
#include "model/rect.h"

#include <cmath>

#include "model/text.h"
#include "model/view_state.h"
#include "platform/input.h"

// Works out integer geometry: hit tests, overlap, unions and growth of rectangles, swaps, and the
// points of arrows. The arrow functions paint nothing; they fill an arrow_shape whose kind says
// which of its arrays to read. arrow_point and arrow_shape_at both take their direction and
// default length from scaled_vector. The tests do not sort the rectangles they get, so one with
// crossed sides must go through rect_normalize first; rect_union does this on its own copies.
arrow_head_settings_rec arrow_head_settings = {17, 1, 1.0, 0};

// ============================================================================
// Rectangles and points
// ============================================================================

int point_on_monitor(int x, int y) {
    // The point_rec argument selects the other overload, so this does not call itself. The point
    // (0, 50) is tested as (1, 50).
    point_rec p = {x ? x : 1, y ? y : 1};
    return point_on_monitor(p);
}

int point_in_rect(int x, int y, const rect_rec *r) {
    return x >= r->left && x <= r->right && y >= r->top && y <= r->bottom;
}

int mouse_in_rect(const rect_rec *r) {
    return point_in_rect(mouse_pos.x, mouse_pos.y, r);
}

void order_pair(int *a, int *b) {
    if (*a > *b) swap_int(a, b);
}

void rect_normalize(rect_rec *r) {
    order_pair(&r->left, &r->right);
    order_pair(&r->top, &r->bottom);
}

void rect_copy(const rect_rec *src, rect_rec *dst) {
    *dst = *src;
}

void rect_copy_normalized(const rect_rec *src, rect_rec *dst) {
    *dst = *src;
    rect_normalize(dst);
}

// Both inputs are copied to locals before out is written, so out may be the same rectangle as a or
// b. A rectangle of four zeros still counts as the point 0, 0 and pulls the union to it.
void rect_union(const rect_rec *a, const rect_rec *b, rect_rec *out) {
    rect_rec x, y;
    rect_copy_normalized(a, &x);
    rect_copy_normalized(b, &y);
    out->left = x.left < y.left ? x.left : y.left;
    out->top = x.top < y.top ? x.top : y.top;
    out->right = x.right > y.right ? x.right : y.right;
    out->bottom = x.bottom > y.bottom ? x.bottom : y.bottom;
}

int rect_contains(const rect_rec *inner, const rect_rec *outer) {
    return inner->left >= outer->left && inner->right <= outer->right && inner->top >= outer->top &&
           inner->bottom <= outer->bottom;
}

// Overlap, edges included; everything overlaps while the view is copied to
// the Clipboard as a picture, so that all of it is drawn.
int rect_intersects(const rect_rec *a, const rect_rec *b) {
    if (print_output == 2) return 1;
    // Touching sides count: 0 to 10 overlaps 10 to 20, but not 11 to 20.
    return a->left <= b->right && b->left <= a->right && a->top <= b->bottom && b->top <= a->bottom;
}

// A negative n shrinks, and nothing stops the sides from crossing: 0 to 4 with n = -3 becomes 3 to
// 1.
void rect_inflate(rect_rec *r, int n) {
    r->left -= n;
    r->top -= n;
    r->right += n;
    r->bottom += n;
}

// With n = 2 and dx = 5, sides 10 and 20 become 13 and 27. A side is computed from its own source
// side alone, so src and dst may be the same.
void rect_offset_inflate(const rect_rec *src, rect_rec *dst, int n, int dx, int dy) {
    dst->left = src->left + dx - n;
    dst->top = src->top + dy - n;
    dst->right = src->right + dx + n;
    dst->bottom = src->bottom + dy + n;
}

void swap_int(int *a, int *b) {
    int t = *a;
    *a = *b;
    *b = t;
}

void swap_char(char *a, char *b) {
    char t = *a;
    *a = *b;
    *b = t;
}

void swap_ptr(void **a, void **b) {
    void *t = *a;
    *a = *b;
    *b = t;
}

// ============================================================================
// Arrows
// ============================================================================

static void set_triangle(arrow_shape *out, point_rec a, point_rec b, point_rec c) {
    out->kind = ARROW_FILLED;
    out->pts[0] = a;
    out->pts[1] = b;
    out->pts[2] = c;
    out->pts[3] = a;
    out->npts = 4;
}

void arrow_head_shape(const rect_rec *box, int kind, arrow_shape *out) {
    *out = arrow_shape{};
    // The margin comes from the width and is used for the height too. A box 0, 0, 30, 30 gives s =
    // 10, so kind 0 has its tip at (10, 15) and its base from (20, 10) to (20, 20).
    int s = (int)(0.35 * (box->right - box->left));
    int l = box->left + s, t = box->top + s, r = box->right - s, b = box->bottom - s;
    int mid = (box->top + box->bottom) / 2;
    int cx = (l + r) / 2;
    switch (kind) {
    case 0:
        set_triangle(out, {l, mid}, {r, t}, {r, b});
        break;
    case 1:
        set_triangle(out, {cx, t}, {r, b - 1}, {l, b - 1});
        break;
    case 2:
        set_triangle(out, {r, mid}, {l, b}, {l, t});
        break;
    case 3:
        set_triangle(out, {cx, b}, {l, t + 1}, {r, t + 1});
        break;
    case 10:
        out->kind = ARROW_BAR;
        out->bar = {l, mid - 1, r, mid + 1};
        out->lines[0][0] = {l + 1, mid};
        out->lines[0][1] = {r - 1, mid};
        out->nlines = 1;
        break;
    default:
        break;
    }
}

// The scaled vector from "from" towards "to"; 0 for a zero vector.
static int scaled_vector(point_rec from, point_rec to, int length, double *vx, double *vy) {
    // From (0, 0) to (3, 4) with length 10, d is 5 and the vector is (6, 8). The test for d == 0
    // must stay ahead of the division.
    double dx = to.x - from.x, dy = to.y - from.y;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) return 0;
    double len = length ? length : 12 * arrow_head_settings.length_scale;
    *vx = dx * len / d;
    *vy = dy * len / d;
    return 1;
}

int arrow_point(point_rec from, point_rec to, int length, point_rec *out) {
    double vx, vy;
    if (!scaled_vector(from, to, length, &vx, &vy)) return 0;
    out->x = from.x + round_int(vx);
    out->y = from.y + round_int(vy);
    return 1;
}

void arrow_shape_at(point_rec from, point_rec to, int length, arrow_shape *out) {
    static int cached_angle = -1;
    static double sin_a, cos_a;
    *out = arrow_shape{};
    double vx, vy;
    if (!scaled_vector(from, to, length, &vx, &vy)) return;
    // Sine and cosine are kept between calls and worked out again when the angle setting changes.
    if (arrow_head_settings.angle != cached_angle) {
        cached_angle = arrow_head_settings.angle;
        sin_a = std::sin(cached_angle * 0.017453293);
        cos_a = std::cos(cached_angle * 0.017453293);
    }
    // The two sides are the same vector turned by plus and minus the head angle, so the full
    // opening at the tip is twice the setting.
    point_rec side1 = {from.x + round_int(vx * cos_a - vy * sin_a),
                       from.y + round_int(vx * sin_a + vy * cos_a)};
    point_rec side2 = {from.x + round_int(vx * cos_a + vy * sin_a),
                       from.y + round_int(-vx * sin_a + vy * cos_a)};
    if (arrow_head_settings.style) {
        set_triangle(out, side1, from, side2);
        // The outline is left open here: pts[3] still repeats side1, but npts leaves it out.
        out->npts = 3;
        if (arrow_head_settings.style != 1) out->kind = ARROW_HOLLOW;
        return;
    }
    out->kind = ARROW_LINES;
    out->lines[0][0] = from;
    out->lines[0][1] = side1;
    out->lines[1][0] = from;
    out->lines[1][1] = side2;
    out->nlines = 2;
    if (arrow_head_settings.closed) {
        out->lines[2][0] = side1;
        out->lines[2][1] = side2;
        out->nlines = 3;
    }
}
