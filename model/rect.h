// Rectangles, points, swaps and the geometry of arrows.
//
// The model's rectangle helpers count every side as inside (a rectangle
// from 0 to 0 holds the point 0, 0). A normalised rectangle has
// left <= right and top <= bottom.
//
// Arrows are computed here as shapes; the drawing layer paints them.
#pragma once

#include "platform/rect.h"

// Whether a screen point lies on a monitor (no nearest-monitor fallback); a
// coordinate 0 is tested as 1.
int point_on_monitor(int x, int y);
int point_in_rect(int x, int y, const rect_rec *r);
int mouse_in_rect(const rect_rec *r); // the last stored mouse position
void rect_normalize(rect_rec *r);
void rect_copy_normalized(const rect_rec *src, rect_rec *dst);
void rect_copy(const rect_rec *src, rect_rec *dst);
void rect_union(const rect_rec *a, const rect_rec *b, rect_rec *out);
int rect_contains(const rect_rec *inner, const rect_rec *outer);
int rect_intersects(const rect_rec *a, const rect_rec *b);
void rect_inflate(rect_rec *r, int n);
void rect_offset_inflate(const rect_rec *src, rect_rec *dst, int n, int dx, int dy);

void swap_int(int *a, int *b);
void swap_char(char *a, char *b);
void swap_ptr(void **a, void **b);
void order_pair(int *a, int *b);

// ---- Arrows ------------------------------------------------------------------

// How arrow heads look; the toolbar changes them.
struct arrow_head_settings_rec {
    int angle;            // head angle in whole degrees (17)
    unsigned char style;  // 1 filled triangle, 2 and up hollow, 0 lines (1)
    double length_scale;  // arrow length = 12 x this when none is given (1)
    unsigned char closed; // lines style: a line across the base too (0)
};
extern arrow_head_settings_rec arrow_head_settings;

// What an arrow or arrow head looks like.
enum arrow_shape_kind {
    ARROW_NONE,   // nothing to draw
    ARROW_FILLED, // a polygon filled and outlined in the colour
    ARROW_HOLLOW, // a polygon outlined in the colour
    ARROW_LINES,  // lines[0..nlines-1] in the colour
    ARROW_BAR,    // bar outlined in the colour, lines[0] in colour 0
};

struct arrow_shape {
    arrow_shape_kind kind;
    point_rec pts[4]; // the polygon; a quadrilateral's fourth point repeats the first
    int npts;
    rect_rec bar;
    point_rec lines[3][2];
    int nlines;
};

// The head drawn in a box: kinds 0 left, 1 up, 2 right, 3 down (filled
// triangles) and 10 a bar with a line through it.
void arrow_head_shape(const rect_rec *box, int kind, arrow_shape *out);
// The point at length (0: 12 x the length scale) from "from" towards "to";
// 0 when the two points are the same.
int arrow_point(point_rec from, point_rec to, int length, point_rec *out);
// The head at "from" pointing away from "to", by the head settings.
void arrow_shape_at(point_rec from, point_rec to, int length, arrow_shape *out);
