// The block snippet of the InfoBox list: a person's blocks before, at and
// after the cursor day's block, by name, in three columns; nothing in call
// and shift schedules or without a block page of the person's type.
#include <gtest/gtest.h>

#include <string>

#include "dialog_fixture.h"
#include "fixture.h"
#include "infobox_support.h"
#include "model/cells.h"
#include "model/rows.h"
#include "panels/block_pattern.h"
#include "panels/infobox_cmds.h"
#include "panels/infobox_draw.h"
#include "model/day_array.h"
#include "record_target.h"
#include "panels/service_settings.h"
#include "views/hotspots.h"

namespace {

// Whether calls either side of a rotation boundary fall in the rotations'
// call cycle: positions count from the boundary (1 the day next to it).
TEST(BlockSnippet, SwitchVerdictComparesTheGapWithTheCycle) {
    const struct {
        int back, back_cycle, fwd, fwd_cycle, colour, gap, cycle;
        const char *what;
    } cases[] = {
        {1, 4, 1, 4, 12, 1, 4, "calls on both sides of the boundary: too close"},
        {2, 4, 3, 4, 0, 4, 4, "exactly in step"},
        {3, 4, 4, 4, 9, 6, 4, "equal cycles, a longer gap"},
        {3, 4, 4, 5, 0, 6, 4, "a longer gap between different cycles is not flagged"},
        {2, 3, 1, 5, 12, 2, 3, "the shorter cycle is the measure"},
        {0, 4, 1, 4, 0, 0, 0, "no call before the boundary"},
        {1, 4, 0, 4, 0, 0, 0, "no call after it"},
        {1, CALL_VARIABLE, 1, 4, 0, 0, 0, "variable call has no cycle"},
        {1, 255, 1, 4, 0, 0, 0, "an overnight shift has no cycle"},
    };
    for (const auto &c : cases) {
        int gap = 0, cycle = 0;
        EXPECT_EQ(switch_verdict(c.back, c.back_cycle, c.fwd, c.fwd_cycle, &gap, &cycle), c.colour) << c.what;
        EXPECT_EQ(gap, c.gap) << c.what;
        EXPECT_EQ(cycle, c.cycle) << c.what;
    }
}

// The snippet on a block page whose blocks hold a Q4 call line: the boxes
// at each boundary say where the call lies, and a boundary whose calls
// break the cycle says so.
struct SwitchDays : DialogTest {
    fx::block_set b;
    service_rec *call = nullptr, *call_a = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        settings.infobox_pos[0] = settings.infobox_pos[1] = 0;
        b = fx::small_block();
        b.page1->col_unit = PATTERN_BLOCKS;
        fx::show(b.page1);
        fx::put_block(b.ann, 2, b.wards->id);
        fx::put_block(b.ann, 3, b.clinic->id);
        fx::put_block(b.ann, 4, b.icu->id);
        call = fx::service("Night call");
        call->call_type = 4;
        call_a = fx::line("Call A", call);
        busy_rows_ms = -1; // the call rows are built afresh for this schedule
        count_page_rows();
        for (int i = 1; i <= page_row_count; i++)
            if (cell_obj(0, i) == b.ann) cursor_row = i;
        cursor_col = 3;
        show_infobox();
        update_infobox(-100, nullptr);
    }
    void TearDown() override {
        list_show_targets = 0;
        forget_infobox();
        DialogTest::TearDown();
    }
    // A call of Ann's on the day `offset` days from block k's first day.
    void on_call(int k, int offset) const {
        fx::set_day(call_a, day_index(b.page1->block_starts[k] + offset), b.ann->id);
    }
    // A control of the InfoBox to hold the tips, as the list does.
    static win_rec *control() { return infobox_item(1038); }
    static int tips(const std::string &text) {
        int n = 0;
        for (const std::string &t : hotspot_texts()) n += t == text;
        return n;
    }
    void draw() const {
        remove_hotspots(infobox_hwnd, nullptr);
        dc_rec *dc = begin_record_target(400, 60);
        rect_rec r{0, 0, 300, 30};
        draw_block_info(b.ann, &r, control());
        end_record_target(dc);
    }
};

TEST_F(SwitchDays, BoundaryBoxesSayWhereTheCallsLie) {
    ASSERT_NE(control(), nullptr);
    on_call(3, -1); // Wards' last day
    on_call(3, 0);  // Clinic's first day: a Q1 switch in a Q4 rotation
    on_call(4, -3); // three days before ICU: the 2nd day before Clinic's end
    on_call(4, 3);  // ICU's 4th day: six days apart, equal cycles
    list_show_targets = 1;
    draw();
    EXPECT_EQ(tips("On call last day of Wards rotation."), 1);
    EXPECT_EQ(tips("On call first day of Clinic rotation."), 1);
    EXPECT_EQ(tips("Q1 switch for Q4 rotation."), 1);
    EXPECT_EQ(tips("On call 2nd day before end of Clinic rotation."), 1);
    EXPECT_EQ(tips("On call 4th day into ICU rotation."), 1);
    EXPECT_EQ(tips("Q6 switch for Q4 rotation."), 1);
    // A call of no weight still strikes its box through but is no call.
    call_a->cwt = 0;
    draw();
    EXPECT_EQ(tips("Not on call near end of Wards rotation."), 1);
    EXPECT_EQ(tips("Not on call near begining of Clinic rotation."), 1);
    EXPECT_EQ(tips("Q1 switch for Q4 rotation."), 0);
    call_a->cwt = 1.0f;
    // In the first block only the boundary after it has two sides.
    cursor_col = 1;
    on_call(2, -1);
    on_call(2, 0);
    draw();
    EXPECT_EQ(tips("Q1 switch for Q4 rotation."), 1) << "the first block's end";
    EXPECT_EQ(tips("On call first day of Wards rotation."), 1);
    cursor_col = 3;
    list_show_targets = 0;
    draw();
    for (const std::string &t : hotspot_texts())
        EXPECT_EQ(t.find(" rotation."), std::string::npos) << "option off: " << t;
}

TEST_F(SwitchDays, ShiftsNameTheirLineAndGiveNoCycle) {
    service_rec *nights = fx::service("Nights");
    nights->call_type = -1;
    nights->shift_start = 19 * 4;
    nights->shift_end = 7 * 4;
    nights->shift_len = 12 * 4;
    service_rec *night = fx::line("Night float", nights);
    busy_rows_ms = -1;
    fx::set_day(night, day_index(b.page1->block_starts[3] - 2), b.ann->id);
    int at = 0, cycle = 0;
    service_rec *line = nullptr;
    list_show_targets = 1;
    remove_hotspots(infobox_hwnd, nullptr);
    dc_rec *dc = begin_record_target(400, 60);
    const char *rotation =
        draw_switch_days(100, 2, b.ann, b.page1->block_starts[3], -1, &at, control(), &cycle, &line);
    end_record_target(dc);
    EXPECT_STREQ(rotation, "Wards");
    EXPECT_EQ(at, 2);
    EXPECT_EQ(cycle, 255);
    EXPECT_EQ(line, night);
    EXPECT_EQ(tips("On \"Night float\" shift day before end of Wards rotation."), 1);
    EXPECT_EQ(draw_switch_days(100, 2, b.ann, sched_first_jd - 10, 0, &at, nullptr, &cycle, &line), nullptr)
        << "days outside the schedule draw nothing";
}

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
