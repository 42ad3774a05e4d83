// Marker glyphs. See glyphs.h.
#include "views/glyphs.h"

#include "views/draw.h"
#include "views/page_layout.h"

// Draws small symbols around a centre point from a numeric kind, singly or as a row of byte codes.
// The shared sizes are read when something is drawn, so set_glyph_metrics has to run after
// printing, draw_scale or font_px changes and before drawing; the starting values equal its result
// for a small screen font. draw_glyph_row turns each code into a kind and a colour for
// draw_marker_glyph, which builds the shape from lines, ellipses, rectangles and polygons.
int glyph_r = 3;
int glyph_step = 9;
int glyph_cross = 2;
int glyph_lift = 2;
// Nothing here resets it, so a colour set for one background stays in force for later hearts until
// it is written again.
int heart_band_color = -1;

// The half size comes first because the other sizes derive from it. At draw_scale 4 on paper it is
// 10, giving lift 20, step 23 and cross 6.
void set_glyph_metrics() {
    if (printing) {
        glyph_r = (int)(2.5 * draw_scale);
        if (glyph_r < 2) glyph_r = 2;
        glyph_lift = 2 * glyph_r;
    } else {
        glyph_r = font_px > 16 ? 4 : 3;
        glyph_lift = 2;
    }
    // On the screen a filled triangle reaches r + 1 to both sides, so at r 3 it covers nine
    // pixels, exactly the step of 9; a smaller step would make neighbours overlap.
    glyph_step = 2 * glyph_r + 3;
    // Two thirds of r keeps a diagonal inside a circle of radius r: at r 3 the end (2, 2) lies
    // about 2.8 from the centre.
    glyph_cross = glyph_r * 2 / 3 > 0 ? glyph_r * 2 / 3 : 1;
}

void draw_line_figure(int x, int y, int kind, int color) {
    int r = glyph_r, c = glyph_cross;
    switch (kind) {
    case -1:
        draw_line(x - r, y - r, x + r, y + r, color);
        draw_line(x - r, y + r, x + r, y - r, color);
        break;
    case -2:
        draw_line(x - r, y, x + r, y, color);
        break;
    case -3:
        draw_line(x, y - r, x, y + r, color);
        break;
    case -4:
        draw_line(x - r, y - r, x + r, y + r, color);
        break;
    case -5:
        draw_line(x - r, y + r, x + r, y - r, color);
        break;
    case -6:
        draw_line(x - c, y - c, x + c, y + c, color);
        break;
    case -7:
        draw_line(x - c, y + c, x + c, y - c, color);
        break;
    default:
        break;
    }
}

// Red, blue, magenta, dark green, purple, slate, repeating.
const uint8_t glyph_colors[20] = {12, 1, 13, 9, 4, 5, 12, 1, 13, 9, 4, 5, 12, 1, 13, 9, 4, 5, 12, 1};

// A triangle or half square through three points, filled or outlined.
static void draw_three(int x1, int y1, int x2, int y2, int x3, int y3, int color, int fill) {
    // The fourth point only fills the array; the count of 3 keeps it out of the shape.
    plat_point p[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {0, 0}};
    draw_polygon(p, 3, color, fill);
}

static void draw_circle_glyph(int x, int y, int r, int color, int fill) {
    draw_ellipse(x, y, r, color, 1, fill);
}

void draw_marker_glyph(int x, int y, int kind, int color, int offset) {
    int r = glyph_r, c = glyph_cross;
    // With r 3, the point (10, 20) gives the centre (14, 16), and an outlined square then covers
    // 11 to 17 across and 13 to 19 down.
    if (offset) {
        x += r + 1;
        y -= r + 1;
    }
    // The filled triangles and half squares look smaller than their
    // outlines on the screen.
    int rf = printing ? r : r + 1;
    // Since y grows downward, kinds 8 and 3 point down and 4 and 7 point up. Strokes inside
    // circles use c for diagonals, while squares take the full r because their corners reach that
    // far.
    switch (kind) {
    case 1:
        draw_circle_glyph(x, y, r, color, 0);
        break;
    case 5:
        draw_circle_glyph(x, y, r, color, 1);
        break;
    case 2:
        draw_rect_outline(x - r, y - r, x + r, y + r, color);
        break;
    case 6:
        fill_rect(x - r, y - r, x + r, y + r, color);
        break;
    case 8:
        draw_three(x, y + r, x + r, y - r, x - r, y - r, color, 0);
        break;
    case 3:
        draw_three(x, y + rf, x + rf, y - rf, x - rf, y - rf, color, 1);
        break;
    case 4:
        draw_three(x, y - r, x + r, y + r, x - r, y + r, color, 0);
        break;
    case 7:
        draw_three(x, y - rf, x + rf, y + rf, x - rf, y + rf, color, 1);
        break;
    case 10:
        draw_three(x + r, y - r, x + r, y + r, x - r, y + r, color, 0);
        break;
    case 13:
        draw_three(x + rf, y - rf, x + rf, y + rf, x - rf, y + rf, color, 1);
        break;
    case 14:
        draw_three(x - r, y - r, x - r, y + r, x + r, y + r, color, 0);
        break;
    case 16:
        draw_three(x - rf, y - rf, x - rf, y + rf, x + rf, y + rf, color, 1);
        break;
    case 9:
        draw_circle_glyph(x, y, r, color, 0);
        draw_line(x - r, y, x + r, y, color);
        break;
    case 11:
        draw_rect_outline(x - r, y - r, x + r, y + r, color);
        draw_line(x - r, y, x + r, y, color);
        break;
    case 12:
        draw_circle_glyph(x, y, r, color, 0);
        draw_line(x - c, y - c, x + c, y + c, color);
        break;
    case 15:
        draw_rect_outline(x - r, y - r, x + r, y + r, color);
        draw_line(x - r, y - r, x + r, y + r, color);
        break;
    case 17:
        draw_circle_glyph(x, y, r, color, 0);
        draw_line(x - c, y + c, x + c, y - c, color);
        break;
    case 18:
        draw_rect_outline(x - r, y - r, x + r, y + r, color);
        draw_line(x - r, y + r, x + r, y - r, color);
        break;
    case 19:
        draw_rect_outline(x - r, y - r, x + r, y + r, color);
        draw_line(x, y - r, x, y + r, color);
        break;
    case 20:
        draw_circle_glyph(x, y, r, color, 0);
        draw_line(x - r, y, x + r, y, color);
        draw_line(x, y - r, x, y + r, color);
        break;
    case 50:
        draw_line(x - r, y, x + r, y, color);
        draw_line(x, y - r, x, y + r, color);
        draw_line(x - r, y - r, x + r, y + r, color);
        draw_line(x - r, y + r, x + r, y - r, color);
        break;
    case 51: {
        // A heart: two lobes over a band of the background, and a point.
        int rr = r + scaled_px[4], g = rr / 2;
        // The order matters: the band wipes the lower halves of both lobes, then the triangle is
        // painted over it. A band colour unlike the background would show beside the point.
        draw_ellipse_box(x - g, y - g, x, y + g, color, 1);
        draw_ellipse_box(x, y - g, x + g, y + g, color, 1);
        fill_rect(x - g, y + 1, x + g, y + g, heart_band_color >= 0 ? heart_band_color : printing ? 0 : 16);
        plat_point p[4] = {{x, y + rr}, {x + g, y}, {x - g, y}, {0, 0}};
        draw_polygon(p, 3, color, 1);
        break;
    }
    case 52: {
        // A bent arrow: up-left, down, across, and its head.
        plat_point p[4] = {{x - r / 2, y - r}, {x - r, y - r}, {x - r, y}, {x + r, y}};
        draw_polyline(p, 4, color);
        plat_point h[4] = {{x + r, y}, {x + r - 3, y - 3}, {x + r - 3, y + 3}, {0, 0}};
        draw_polygon(h, 3, 1, 1);
        break;
    }
    // Byte codes are never negative, so a glyph row cannot reach this plus sign; only a direct
    // call can.
    case -8:
        draw_line(x - r, y, x + r, y, color);
        draw_line(x, y - r, x, y + r, color);
        break;
    default:
        break;
    }
}

int draw_glyph_row(int x, int y, const uint8_t *codes, int n) {
    if (!codes) return x;
    // The lift is 2r on paper, so the row rises by r + 1 and its outlined glyphs stand just above
    // y.
    if (printing) y -= glyph_lift / 2 + 1;
    for (int i = 0; i < n; i++) {
        int code = codes[i];
        // Code 0 becomes 255 as a byte and so picks entry 15, a valid index. A code without a
        // shape draws nothing but still takes up its step, leaving a gap.
        draw_marker_glyph(x + glyph_r, y, code, glyph_colors[(uint8_t)(code - 1) % 20], 0);
        x += glyph_step;
    }
    return x;
}
