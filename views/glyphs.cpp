// Marker glyphs. See glyphs.h.
#include "views/glyphs.h"

#include "views/draw.h"

int glyph_r = 3;
int glyph_step = 9;
int glyph_cross = 2;
int glyph_lift = 2;

// Red, blue, magenta, dark green, purple, slate, repeating.
const uint8_t glyph_colors[20] = {12, 1, 13, 9, 4, 5, 12, 1, 13, 9, 4, 5, 12, 1, 13, 9, 4, 5, 12, 1};

// A triangle or half square through three points, filled or outlined.
static void draw_three(int x1, int y1, int x2, int y2, int x3, int y3, int color, int fill) {
    plat_point p[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {0, 0}};
    draw_polygon(p, 3, color, fill);
}

static void draw_circle_glyph(int x, int y, int r, int color, int fill) {
    draw_ellipse(x, y, r, color, 1, fill);
}

void draw_marker_glyph(int x, int y, int kind, int color, int offset) {
    int r = glyph_r, c = glyph_cross;
    if (offset) {
        x += r + 1;
        y -= r + 1;
    }
    // The filled triangles and half squares look smaller than their
    // outlines on the screen.
    int rf = printing ? r : r + 1;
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
    if (printing) y -= glyph_lift / 2 + 1;
    for (int i = 0; i < n; i++) {
        int code = codes[i];
        draw_marker_glyph(x + glyph_r, y, code, glyph_colors[(uint8_t)(code - 1) % 20], 0);
        x += glyph_step;
    }
    return x;
}
