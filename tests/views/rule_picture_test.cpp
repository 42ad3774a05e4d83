// The rule picture on a recording target: one box per node, 0.7 of the
// glyph size wide and 8 pixels apart from the left edge, the selected
// node's background over the picture's height, and the hit test that finds
// each box's node with the same layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/rule_writer_state.h"
#include "record_target.h"
#include "rules/rule_fixture.h"
#include "rules/rule_writer_hooks.h"
#include "views/rule_picture.h"
#include "views/text_layout.h"

namespace {

struct RulePicture : ::testing::Test {
    dc_rec *dc = nullptr;
    rule_rec *r = nullptr;
    std::vector<cond_node *> nodes;
    const rect_rec pic = {10, 20, 409, 91};
    void SetUp() override {
        fx::call_schedule();
        logic_show_all = writer_apply_mode = writer_results = 0;
        r = rx::rule("Weekday nights", RT_STAFFBY);
        nodes = {rx::cond(r, CK_STAFF, {1, 2}),
                 rx::cond(r, CK_CALL, {1}, 1, 1),
                 rx::cond(r, CK_WEEKDAY, {2, 3}),
                 rx::op(r, OP_OR),
                 rx::op(r, OP_IF),
                 rx::op(r, OP_OPEN),
                 rx::cond(r, CK_STAFF, {3}),
                 rx::op(r, OP_CLOSE)};
        cur_rule = r;
        cur_cond = nodes[1];
        dc = begin_record_target(420, 120);
        font_select(12, 0);
    }
    void TearDown() override {
        end_record_target(dc);
        cur_rule = nullptr;
        cur_cond = nullptr;
        clear_schedule();
    }
};

TEST_F(RulePicture, OneBoxPerNodeSevenTenthsWideEightApart) {
    draw_rule(&pic, nullptr);
    rule_box_geom g = rule_picture_geometry();
    EXPECT_EQ(g.width, (int)(0.7 * g.size));
    EXPECT_EQ(g.height, (int)(1.5 * g.width));
    for (size_t i = 0; i < nodes.size(); i++) {
        EXPECT_EQ(nodes[i]->pic_left, pic.left + 8 + (int)i * (g.width + 8)) << i;
        EXPECT_EQ(nodes[i]->pic_right - nodes[i]->pic_left + 1, g.width) << i;
    }
    // The selected node's background spans the picture's height.
    char want[80];
    snprintf(want, sizeof want, "rectangle %d %d %d %d", nodes[1]->pic_left - 4, pic.top,
             nodes[1]->pic_right + 4 + 1, pic.bottom + 1);
    std::vector<std::string> lines = record_lines(dc, "");
    bool found = false;
    for (size_t i = 1; i < lines.size(); i++)
        found = found || (lines[i] == want && lines[i - 1] == "select_brush ffffff");
    EXPECT_TRUE(found) << "no white background: " << want;
    // Show all marks the selection in grey (colour 16) instead.
    dc_record_clear(dc);
    logic_show_all = 1;
    draw_rule(&pic, nullptr);
    lines = record_lines(dc, "");
    found = false;
    for (size_t i = 1; i < lines.size(); i++)
        found = found || (lines[i] == want && lines[i - 1] == "select_brush c0c0c0");
    EXPECT_TRUE(found) << "no grey background while every rule is shown";
}

TEST_F(RulePicture, TheHitTestFindsEachBoxAndNothingBetween) {
    draw_rule(&pic, nullptr);
    for (size_t i = 0; i < nodes.size(); i++) {
        cur_cond = nullptr;
        point_rec left{nodes[i]->pic_left, pic.top}, right{nodes[i]->pic_right, pic.bottom};
        EXPECT_EQ(draw_rule(nullptr, &left), nodes[i]->chosen_kind) << i;
        EXPECT_EQ(cur_cond, nodes[i]) << i;
        EXPECT_EQ(rule_pic_hit.half, 1);
        EXPECT_EQ(rule_pic_hit.insert_x, nodes[i]->pic_left);
        EXPECT_EQ(draw_rule(nullptr, &right), nodes[i]->chosen_kind) << i;
        EXPECT_EQ(rule_pic_hit.half, 2);
        // The right half inserts before the next box (the last: at its own right).
        EXPECT_EQ(rule_pic_hit.insert_x, i + 1 < nodes.size() ? nodes[i + 1]->pic_left : nodes[i]->pic_right);
        point_rec gap{nodes[i]->pic_right + 4, (pic.top + pic.bottom) / 2};
        EXPECT_EQ(draw_rule(nullptr, &gap), 0) << "the gap after " << i;
    }
    point_rec before{pic.left + 2, pic.top + 10};
    EXPECT_EQ(draw_rule(nullptr, &before), 0);
}

TEST_F(RulePicture, CyclePhasesStayWithinTheirCycle) {
    // Every 3rd week (id 2), phase 5: cut to 2; every 4 days (id 3), phase 4: 3.
    cond_node *week = rx::cond(r, CK_NTH_WEEK, {2}, 1, 5);
    cond_node *day = rx::cond(r, CK_NTH_DAY, {3}, 1, 4);
    draw_rule(&pic, nullptr);
    EXPECT_EQ(week->offset, 2);
    EXPECT_EQ(day->offset, 3);
}

} // namespace
