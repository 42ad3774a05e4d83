// Block headings and the column font of the table format: block numbers
// that skip a short late block, the half-block and quarter styles, and the
// grid font that shrinks until "12/22" fits a column, never below 8.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/view_flags.h"
#include "record_target.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/table_frame.h"
#include "views/view_layout.h"

namespace {

struct BlockHeadings : ::testing::Test {
    fx::block_set b;
    void SetUp() override {
        b = fx::small_block();
        page_rec *p = b.page1;
        int day = day_number(1, 7, 2025);
        p->col_unit = 4;
        p->block_count = 12;
        p->jd = day;
        for (int k = 1; k <= 13; k++) {
            p->block_starts[k] = (int16_t)day;
            day += k == 9 ? 3 : 28; // block 9 is three days long
        }
        p->ndays = day - p->jd;
        fx::show(p);
    }
    void TearDown() override { clear_schedule(); }
    std::string heading(int c, int style) {
        b.page1->heading_style = (uint8_t)style;
        char buf[200];
        block_heading_text(c, buf, sizeof buf);
        return buf;
    }
};

TEST_F(BlockHeadings, NumbersSkipAShortLateBlock) {
    EXPECT_EQ(heading(8, 2), "8");
    EXPECT_EQ(heading(9, 2), "-") << "three days long, numbered 9 or more";
    EXPECT_EQ(heading(10, 2), "9") << "the next block takes its number";
}

TEST_F(BlockHeadings, HalfBlockAndQuarterStyles) {
    EXPECT_EQ(heading(5, 2 | 16), "3 A");
    EXPECT_EQ(heading(6, 2 | 16), "3 B");
    EXPECT_EQ(heading(5, 2 | 32), "2 A");
}

TEST(ColumnFont, ShrinksUntilTheDateFitsButNotBelow8) {
    fx::call_set c = fx::small_call();
    c.calls->jd = sched_first_jd;
    c.calls->ndays = 7;
    fx::show(c.calls);
    for (int &w : c.calls->col_width) w = 12; // far too narrow for "12/22"
    dc_rec *dc = begin_record_target(800, 400);
    page_area = {0, 0, 799, 399};
    layout_hold = 1;
    repaint_on = 1;
    layout_paint_page();
    layout_hold = 0;
    end_record_target(dc);
    EXPECT_EQ(col_font_px, 8);
    clear_schedule();
}

} // namespace
