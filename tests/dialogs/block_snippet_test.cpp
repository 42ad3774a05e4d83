// The block snippet of the InfoBox list: a person's blocks before, at and
// after the cursor day's block, by name, in three columns; nothing in call
// and shift schedules or without a block page of the person's type.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/cells.h"
#include "panels/block_pattern.h"
#include "panels/infobox_cmds.h"
#include "panels/infobox_draw.h"
#include "model/day_array.h"
#include "record_target.h"

namespace {

TEST(BlockSnippet, ThreeBlocksAroundTheCursorDay) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = PATTERN_BLOCKS; // a block per column: column 3 is block 3
    fx::show(b.page1);
    ASSERT_GE(b.page1->block_count, 4);
    fx::put_block(b.ann, 1, b.icu->id);
    fx::put_block(b.ann, 2, b.wards->id);
    fx::put_block(b.ann, 3, b.clinic->id);
    fx::put_block(b.ann, 4, b.icu->id);
    cursor_col = 3;
    cursor_row = 1;
    dc_rec *dc = begin_record_target(400, 60);
    rect_rec r{100, 0, 400, 30};
    ASSERT_EQ(draw_block_info(b.ann, &r, nullptr), 1);
    std::vector<std::string> texts = record_lines(dc, "text_out");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("\"Wards\""), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("\"Clinic\""), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("\"ICU\""), std::string::npos) << texts[2];
    EXPECT_EQ(block_info_range[0], b.page1->block_starts[3]);
    EXPECT_EQ(block_info_range[1], b.page1->block_starts[4]);
    end_record_target(dc);
}

TEST(BlockSnippet, NothingWithoutABlockScheduleOrPage) {
    rect_rec r{0, 0, 300, 30};
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    EXPECT_EQ(draw_block_info(c.ann, &r, nullptr), 0) << "call and shift schedules";
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    staff_rec *typeless = fx::person("Eve Fox", 0);
    EXPECT_EQ(draw_block_info(typeless, &r, nullptr), 0) << "no block page of the person's type";
    EXPECT_EQ(draw_block_info(nullptr, &r, nullptr), 0);
}

TEST(BlockSnippet, CrossCoverDotsOnlyWithTheirOption) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = PATTERN_BLOCKS;
    fx::show(b.page1);
    for (int k = 1; k <= 4; k++) fx::put_block(b.ann, k, k % 2 ? b.icu->id : b.wards->id);
    cursor_col = 3;
    cursor_row = 1;
    b.wards->xccu = 3;
    b.ann->xc_days = new_day_array(b.ann->id);
    dc_rec *dc = begin_record_target(400, 60);
    rect_rec r{100, 0, 400, 30};
    auto calls = [&](int option) {
        list_show_xcov = (unsigned char)option;
        dc_record_clear(dc);
        draw_block_info(b.ann, &r, nullptr);
        return dc_record_count(dc);
    };
    calls(0); // the first drawing also makes its font
    int plain = calls(0);
    EXPECT_EQ(calls(1), plain) << "no cross cover: nothing more";
    b.ann->xc_days->v[day_index(b.page1->block_starts[3])] = (int16_t)b.wards->id;
    b.wards->legend = 0;
    EXPECT_EQ(calls(0), plain) << "option off";
    EXPECT_GT(calls(1), plain) << "the middle block's cross cover draws its dots";
    EXPECT_EQ(b.wards->legend & 1, 1) << "and the legend lists the rotation";
    list_show_xcov = 0;
    end_record_target(dc);
}

} // namespace
