// The count row's boxes on a recording target: the count against the
// requirement (red or yellow outline by page kind), the half-block bar and
// its hover, no count and the cleared box; the ruled cell and the "Add a
// row" button's hover.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/view_flags.h"
#include "record_target.h"
#include "views/page_layout.h"
#include "views/view_layout.h"
#include "views/count_boxes.h"
#include "views/draw.h"

namespace {

const int PX[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

struct CountBoxes : ::testing::Test {
    fx::block_set b;
    dc_rec *dc = nullptr;
    void SetUp() override {
        b = fx::small_block();
        fx::show(b.page1);
        count_ctx = count_box_ctx{};
        count_ctx.hilite = 1;
        count_ctx.cell_kind = 2;
        count_ctx.cursor_ok = 1;
        dc = begin_record_target(400, 200);
        compute_scaled_sizes();
    }
    void TearDown() override {
        end_record_target(dc);
        clear_schedule();
    }
    // Whether a pen of the colour code was selected.
    bool pen(int code) {
        char want[40];
        snprintf(want, sizeof want, "%06x", (unsigned)(code_color(code) & 0xFFFFFF));
        for (const std::string &l : record_lines(dc, "select_pen"))
            if (l.find(want) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> texts() { return record_lines(dc, "text_out"); }
};

TEST_F(CountBoxes, ZeroAgainstARequirementIsOutlinedByPageKind) {
    draw_count_box(50, 40, 0, 0, 0, 2, PX);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_NE(texts()[0].find("\"0\""), std::string::npos);
    EXPECT_TRUE(pen(12)) << "red on a block page";
    EXPECT_FALSE(pen(14));

    dc_record_clear(dc);
    clinic_page = 1;
    draw_count_box(50, 40, 0, 0, 0, 2, PX);
    clinic_page = 0;
    EXPECT_TRUE(pen(14)) << "yellow on a clinic page";
}

TEST_F(CountBoxes, UnequalHalvesGetABarAndAHover) {
    draw_count_box(50, 40, 0, 1, 0, 0, PX);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_NE(texts()[0].find("\"0\""), std::string::npos) << "raised by the smaller half";
    std::vector<std::string> h = hotspot_texts();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0], "1 extra person 1st half of block");
    // The bar sits at the left edge for the first half.
    bool left_bar = false;
    for (const std::string &l : record_lines(dc, "rectangle")) {
        int a, t, r, bt;
        if (sscanf(l.c_str(), "rectangle %d %d %d %d", &a, &t, &r, &bt) == 4 && a == 51 && r - a <= 3)
            left_bar = true;
    }
    EXPECT_TRUE(left_bar);
}

TEST_F(CountBoxes, NoCountAndTheClearedBox) {
    int before = dc_record_count(dc);
    draw_count_box(50, 40, COUNT_NONE, 0, 0, 2, PX);
    EXPECT_EQ(dc_record_count(dc), before) << "255 draws nothing";
    count_ctx.hilite = 0;
    draw_count_box(50, 40, 3, 0, 0, 0, PX);
    EXPECT_TRUE(texts().empty()) << "with Hilite off the box is only cleared";
    EXPECT_GE(record_count(dc, "rectangle"), 1);
}

TEST_F(CountBoxes, RulesAndTheAddRowButton) {
    rect_rec cell = {10, 10, 59, 29};
    EXPECT_EQ(draw_cell_rules(&cell, 0), 7);
    EXPECT_EQ(record_count(dc, "line_to"), 6) << "a rule every 3 pixels from 13 while above 29";
    page_row_count = 2;
    page_area = {0, 0, 399, 199};
    draw_add_row_button(0);
    std::vector<std::string> h = hotspot_texts();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0], "Add a row");
    EXPECT_EQ(((hotspot_rec *)first_obj(OBJ_HOTSPOT))->command, HOT_ADD_ROW);
}

} // namespace
