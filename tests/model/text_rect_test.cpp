// Rectangles with inclusive edges, swaps and arrow geometry.
#include <gtest/gtest.h>

#include "model/rect.h"
#include "model/view_state.h"

namespace {

TEST(Rect, InclusiveEdges) {
    // Both edges belong to the rectangle: x = 10 and x = 30 are inside, 9 and 31 are outside.
    rect_rec r = {10, 20, 30, 40};
    struct {
        int x, y, in;
    } pts[] = {{10, 20, 1}, {30, 40, 1}, {20, 30, 1}, {9, 20, 0}, {31, 40, 0}, {10, 41, 0}};
    for (auto &p : pts) EXPECT_EQ(point_in_rect(p.x, p.y, &r), p.in) << p.x << "," << p.y;
    // mouse_in_rect takes its point from the global mouse_pos.
    mouse_pos = {30, 40};
    EXPECT_TRUE(mouse_in_rect(&r));
    mouse_pos = {0, 0};
    EXPECT_FALSE(mouse_in_rect(&r));

    struct {
        rect_rec a, b;
        int meet;
    } pairs[] = {{{0, 0, 10, 10}, {10, 10, 20, 20}, 1}, // touching corners overlap
                 {{0, 0, 10, 10}, {11, 0, 20, 10}, 0},
                 {{0, 0, 10, 10}, {2, 2, 3, 3}, 1},
                 {{0, 0, 10, 10}, {0, 11, 10, 12}, 0}};
    for (auto &p : pairs) {
        EXPECT_EQ(rect_intersects(&p.a, &p.b), p.meet);
        // The order of the two rectangles must not matter, so each pair is tried both ways.
        EXPECT_EQ(rect_intersects(&p.b, &p.a), p.meet);
    }
    print_output = 2; // a picture copy draws everything
    EXPECT_TRUE(rect_intersects(&pairs[1].a, &pairs[1].b));
    // While print_output is 2 even separate rectangles count as meeting, so it is put back for the
    // tests that follow.
    print_output = 0;
}

TEST(Rect, NormaliseUnionContainInflate) {
    // Left is greater than right and top greater than bottom, as after dragging from the lower
    // right corner to the upper left.
    rect_rec r = {30, 40, 10, 20};
    rect_rec n;
    rect_copy_normalized(&r, &n);
    EXPECT_EQ(n.left, 10);
    EXPECT_EQ(n.top, 20);
    EXPECT_EQ(n.right, 30);
    EXPECT_EQ(n.bottom, 40);
    rect_rec other = {50, 0, 45, 5}, u;
    // Both inputs have swapped edges. They are put in order before joining: 10..30 with 45..50
    // gives 10..50, and 20..40 with 0..5 gives 0..40.
    rect_union(&r, &other, &u);
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.top, 0);
    EXPECT_EQ(u.right, 50);
    EXPECT_EQ(u.bottom, 40);
    // The inner rectangle is the first argument, the outer one the second. A rectangle contains
    // itself.
    EXPECT_TRUE(rect_contains(&n, &u));
    EXPECT_TRUE(rect_contains(&n, &n));
    EXPECT_FALSE(rect_contains(&u, &n));
    // A negative amount shrinks every side: 10, 20, 30, 40 becomes 12, 22, 28, 38.
    rect_inflate(&n, -2);
    EXPECT_EQ(n.left, 12);
    EXPECT_EQ(n.bottom, 38);
    rect_rec moved;
    // The 1 enlarges and the 5 and -5 move. Left is 12 - 1 + 5 = 16, bottom is 38 + 1 - 5 = 34,
    // and n itself stays as it was.
    rect_offset_inflate(&n, &moved, 1, 5, -5);
    EXPECT_EQ(moved.left, 16);
    EXPECT_EQ(moved.top, 16);
    EXPECT_EQ(moved.right, 34);
    EXPECT_EQ(moved.bottom, 34);
    int a = 5, b = 2;
    order_pair(&a, &b);
    EXPECT_EQ(a, 2);
    order_pair(&a, &b);
    EXPECT_EQ(b, 5);
    EXPECT_FALSE(point_on_monitor(-100000, -100000));
}

TEST(Arrow, HeadShapesInABox) {
    rect_rec box = {0, 0, 20, 20}; // shrunk by 7 on every side: 7..13
    struct {
        int kind;
        point_rec tip;
    } cases[] = {{0, {7, 10}}, {1, {10, 7}}, {2, {13, 10}}, {3, {10, 13}}};
    // Kinds 0 to 3 point left, up, right and down. The tip is the middle, 10, of the matching edge
    // of the shrunk box.
    for (auto &c : cases) {
        arrow_shape s;
        arrow_head_shape(&box, c.kind, &s);
        EXPECT_EQ(s.kind, ARROW_FILLED);
        ASSERT_EQ(s.npts, 4);
        EXPECT_EQ(s.pts[0].x, c.tip.x) << c.kind;
        EXPECT_EQ(s.pts[0].y, c.tip.y) << c.kind;
        EXPECT_EQ(s.pts[3].x, s.pts[0].x); // the fourth point repeats the first
        EXPECT_EQ(s.pts[3].y, s.pts[0].y);
    }
    arrow_shape s;
    arrow_head_shape(&box, 1, &s);
    EXPECT_EQ(s.pts[1].y, 12); // base on the bottom edge less one
    arrow_head_shape(&box, 10, &s);
    EXPECT_EQ(s.kind, ARROW_BAR);
    // The bar lies one unit either side of the middle: 10 - 1 = 9 and 10 + 1 = 11.
    EXPECT_EQ(s.bar.top, 9);
    EXPECT_EQ(s.bar.bottom, 11);
    EXPECT_EQ(s.lines[0][0].x, 8);
    EXPECT_EQ(s.lines[0][1].x, 12);
    arrow_head_shape(&box, 7, &s);
    EXPECT_EQ(s.kind, ARROW_NONE);
}

TEST(Arrow, HeadAlongALine) {
    point_rec out;
    // A length of 0 selects the default of 12 units, measured from the first point towards the
    // second.
    EXPECT_EQ(arrow_point({0, 0}, {100, 0}, 0, &out), 1);
    EXPECT_EQ(out.x, 12);
    EXPECT_EQ(out.y, 0);
    // Two equal points give no direction, so the result is 0 and no point can be worked out.
    EXPECT_EQ(arrow_point({5, 5}, {5, 5}, 0, &out), 0);
    arrow_point({0, 0}, {0, -3}, 20, &out);
    // The length is not limited by the line: 20 units along a line of 3 ends beyond its second
    // point.
    EXPECT_EQ(out.y, -20);

    arrow_shape s;
    arrow_shape_at({0, 0}, {100, 0}, 0, &s);
    ASSERT_EQ(s.kind, ARROW_FILLED);
    EXPECT_EQ(s.pts[1].x, 0); // the tip
    // 12 turned by 17 degrees: (11.48, 3.51) rounds to (11, 4).
    EXPECT_EQ(s.pts[0].x, 11);
    EXPECT_EQ(s.pts[0].y, 4);
    EXPECT_EQ(s.pts[2].x, 11);
    EXPECT_EQ(s.pts[2].y, -4);
    arrow_head_settings.style = 0;
    arrow_head_settings.closed = 1;
    arrow_shape_at({0, 0}, {100, 0}, 0, &s);
    EXPECT_EQ(s.kind, ARROW_LINES);
    EXPECT_EQ(s.nlines, 3);
    // The head settings are globals shared by later arrows, so they go back before the last check,
    // which needs a filled style to show that equal points alone give no arrow.
    arrow_head_settings.style = 1;
    arrow_head_settings.closed = 0;
    arrow_shape_at({3, 3}, {3, 3}, 0, &s);
    EXPECT_EQ(s.kind, ARROW_NONE);
}

} // namespace
