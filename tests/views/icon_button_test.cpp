// Small icon buttons drawn on a recording target: the lists' reload and
// sort buttons show two arrowheads side by side in the button's middle, not
// the star of strokes other buttons carry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "record_target.h"
#include "views/icon_button.h"

namespace {

TEST(IconButton, ReloadAndSortShowAPairOfArrowheads) {
    for (int id : {1572, 1573}) {
        dc_rec *dc = begin_record_target(100, 60);
        draw_item_rec di{};
        di.ctl_id = (unsigned)id;
        di.rect = {10, 10, 58, 28}; // a button widened by its layout
        EXPECT_EQ(draw_icon_button(id, &di), 1) << id;
        std::vector<std::string> heads = record_lines(dc, "fill_rgn");
        ASSERT_EQ(heads.size(), 2u) << id;
        int l[2], t[2], r[2], b[2];
        for (int k = 0; k < 2; k++) {
            ASSERT_EQ(sscanf(heads[k].c_str(), "fill_rgn %d %d %d %d", &l[k], &t[k], &r[k], &b[k]), 4)
                << heads[k];
            EXPECT_TRUE(l[k] > 10 && r[k] < 58 && t[k] > 10 && b[k] < 28) << heads[k];
        }
        EXPECT_LE(r[0], l[1]) << "side by side";
        // The frame's four strokes only: no star.
        EXPECT_EQ(record_count(dc, "line_to"), 4) << id;
        end_record_target(dc);
    }
}

// The clear-filters cross on a wide button stays square: each stroke runs as
// far across as down.
TEST(IconButton, ACrossOnAWideButtonStaysSquare) {
    dc_rec *dc = begin_record_target(100, 60);
    draw_item_rec di{};
    di.ctl_id = 1458;
    di.rect = {10, 10, 58, 28};
    EXPECT_EQ(draw_icon_button(1458, &di), 1);
    std::vector<std::string> lines = record_lines(dc, "");
    int strokes = 0;
    for (size_t k = 0; k + 1 < lines.size(); k++) {
        int x0, y0, x1, y1;
        if (sscanf(lines[k].c_str(), "move_to %d %d", &x0, &y0) != 2) continue;
        if (sscanf(lines[k + 1].c_str(), "line_to %d %d", &x1, &y1) != 2) continue;
        if (x0 == x1 || y0 == y1) continue; // the frame
        strokes++;
        EXPECT_EQ(abs(x1 - x0), abs(y1 - y0)) << lines[k] << " / " << lines[k + 1];
    }
    EXPECT_GE(strokes, 2);
    end_record_target(dc);
}

} // namespace

namespace {

// The up and down buttons draw one arrow head each in the middle of the
// button, shrunk by 0.35 of its width: its box lies inside that middle.
TEST(IconButton, UpAndDownButtonsDrawOneArrowHeadInTheShrunkBox) {
    for (int id : {1313, 1314, 1328}) {
        dc_rec *dc = begin_record_target(100, 60);
        draw_item_rec di{};
        di.ctl_id = (unsigned)id;
        di.rect = {10, 10, 30, 30};
        EXPECT_EQ(draw_icon_button(id, &di), 1) << id;
        std::vector<std::string> heads = record_lines(dc, "fill_rgn");
        ASSERT_EQ(heads.size(), 1u) << id;
        int l, t, r, b;
        ASSERT_EQ(sscanf(heads[0].c_str(), "fill_rgn %d %d %d %d", &l, &t, &r, &b), 4) << heads[0];
        // 0.35 of the 20-pixel width is 7 on every side.
        EXPECT_TRUE(l >= 17 && r <= 24 && t >= 17 && b <= 24) << id << ": " << heads[0];
        end_record_target(dc);
    }
}

} // namespace
