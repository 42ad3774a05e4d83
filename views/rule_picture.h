// The Rule Writer's picture of the current rule: one small drawn box per
// node, left to right, in the box's owner-drawn button; and the hit test
// that finds the node under a point with the same layout.
#pragma once

#include "model/rect.h"

struct cond_node;
struct draw_item_rec;

// The layout: a box is 0.7 of the glyph size wide, 1.5 times that high,
// boxes 8 pixels apart from the left edge, centred vertically.
struct rule_box_geom {
    int size;  // the glyph size (the toolbar's icon size)
    int width; // of one box
    int height;
    int gap;
};
rule_box_geom rule_picture_geometry();

// With a rectangle: draws the current rule into it on the current target
// (the rectangle is remembered for calls without one), each node's box x
// kept in its pic_left / pic_right. With a point (and no rectangle): draws
// nothing, makes the node whose box holds the point's x cur_cond and
// returns its chosen kind, 0 when none is hit; the hit is left in
// rule_pic_hit (rules/rule_writer_hooks.h).
int draw_rule(const rect_rec *r, const point_rec *p);
// The owner-drawn button's painter: the button face, then the rule.
// Returns 1 when drawn.
int paint_rule_picture(const draw_item_rec *di);
// Hands the Rule Writer its picture's painter and hit test.
void install_rule_picture();
