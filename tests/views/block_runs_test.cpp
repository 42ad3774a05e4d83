// Block cells holding more than one service: the two-part split test over a
// column's days, the runs a multi-day column lists and draws, the split it
// recognises, and the split pair as one text or as three drawn parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/view_flags.h"
#include "record_target.h"
#include "views/page_layout.h"
#include "shell/settings.h"
#include "views/block_runs.h"
#include "views/export.h"

namespace {

// n days of values, given as (value, count) pairs.
std::vector<int16_t> days_of(std::initializer_list<std::pair<int, int>> parts) {
    std::vector<int16_t> v;
    for (auto [value, count] : parts)
        for (int i = 0; i < count; i++) v.push_back((int16_t)value);
    return v;
}

// The result is the number of days that differ from a clean A-then-B split at `half`, or -1 when
// the days are too far from one. Zero is therefore a success, and a caller must test for a
// negative value.
TEST(SplitRunHalves, CountsChangedDaysOrFails) {
    enum { A = 1, B = 2, C = 3 };
    struct Case {
        const char *name;
        // Each row holds 28 days cut at 14. Eight strays are just 8/28 = 0.29 of the column, yet
        // they fail because they fill more than half of the first part. Seven strays in each part
        // make 14/28 = 0.5, which is over the limit for the whole column.
        std::vector<int16_t> days;
        int half, expect;
    } cases[] = {
        {"28 days, 12 + 2 strays then 14", days_of({{A, 12}, {C, 2}, {B, 14}}), 14, 2},
        {"clean two parts is 0, not a failure", days_of({{A, 14}, {B, 14}}), 14, 0},
        {"8 strays in a 14-day first part", days_of({{A, 6}, {C, 8}, {B, 14}}), 14, -1},
        {"the second service inside the first part", days_of({{A, 10}, {B, 18}}), 14, -1},
        {"more than 0.4 of all days changed", days_of({{A, 7}, {C, 7}, {B, 7}, {C, 7}}), 14, -1},
        {"strays at the end of the second part", days_of({{A, 14}, {B, 11}, {C, 3}}), 14, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(split_run_halves(c.days.data(), A, B, (int)c.days.size(), c.half), c.expect) << c.name;
}

struct BlockRuns : ::testing::Test {
    fx::block_set b;
    service_rec *er = nullptr, *vac = nullptr;
    int first = 1; // the day index of 1 July, column 1's first day
    void SetUp() override {
        b = fx::small_block();
        er = fx::service("ER");
        vac = fx::service("Vacation");
        // Column 1 is 28 days from the schedule's first day, split at 14.
        page_rec *p = b.page1;
        int july = day_number(1, 7, 2025);
        first = day_index(july);
        p->col_unit = 4; // block columns
        p->block_count = 2;
        p->block_starts[1] = (int16_t)july;
        p->block_starts[2] = (int16_t)(july + 28);
        // One start past the last block gives block 2 its end: 28 + 28 = 56 days, the same as
        // ndays below.
        p->block_starts[3] = (int16_t)(july + 56);
        p->split_days[1] = 14;
        p->jd = july;
        p->ndays = 56;
        fx::show(p);
        // This count and the colour setting are globals, so they are reset here to keep an earlier
        // test's values out.
        never_blue_count = 0;
        settings.color_by_type = 0;
    }
    void TearDown() override { clear_schedule(); }
    // Fills Ann's days of column 1 from (service, days) parts.
    void fill(std::initializer_list<std::pair<service_rec *, int>> parts) {
        // Parts are laid end to end from the column's first day, and a null service writes 0. The
        // parts should add up to 28, since days past their end keep what an earlier fill put
        // there.
        int d = first;
        for (auto [s, n] : parts)
            for (int i = 0; i < n; i++) fx::set_day(b.ann, d++, s ? s->id : 0);
    }
};

TEST_F(BlockRuns, RecognisesANearSplitAndACleanOne) {
    int pair[2] = {0, 0};
    run_list_rec runs;
    fill({{b.icu, 12}, {er, 2}, {b.wards, 14}});
    // With no cell and no position the runs go into the list as text. A result of 2 means a split
    // whose services are in `pair`, 1 means no split, and 0 means there is no person. ER fills
    // days 13 and 14, hence "7/13-7/14".
    EXPECT_EQ(block_cell_runs(b.ann, nullptr, 1, nullptr, pair, nullptr, 0, &runs), 2);
    EXPECT_EQ(pair[0], b.icu->id);
    EXPECT_EQ(pair[1], b.wards->id);
    ASSERT_EQ(runs.count, 1) << "the split's services leave the run list";
    EXPECT_STREQ(runs.texts[0], "ER 7/13-7/14");

    fill({{b.icu, 14}, {b.wards, 14}});
    EXPECT_EQ(block_cell_runs(b.ann, nullptr, 1, nullptr, pair, nullptr, 0, &runs), 2)
        << "a perfectly clean two-part column is a split";
}

TEST_F(BlockRuns, ListsRunsWhenNoSplitHolds) {
    int pair[2] = {0, 0};
    run_list_rec runs;
    // Four services: no two-part split is looked for.
    fill({{b.icu, 5}, {er, 5}, {b.clinic, 4}, {b.wards, 13}, {b.icu, 1}});
    EXPECT_EQ(block_cell_runs(b.ann, nullptr, 1, nullptr, pair, nullptr, 0, &runs), 1);
    // Runs are kept apart by position, not merged by service: ICU appears both as days 1 to 5 and
    // as day 28. A run of one day shows a single date.
    ASSERT_EQ(runs.count, 5);
    EXPECT_STREQ(runs.texts[0], "ICU 7/1-7/5");
    EXPECT_STREQ(runs.texts[2], "Clinic 7/11-7/14");
    EXPECT_STREQ(runs.texts[4], "ICU 7/28");

    // The same 14 + 14 shape passed as a split above, so the vacation alone makes the difference.
    fill({{b.icu, 14}, {vac, 14}});
    EXPECT_EQ(block_cell_runs(b.ann, nullptr, 1, nullptr, pair, nullptr, 0, &runs), 1)
        << "a vacation is never half of a split";

    EXPECT_EQ(block_cell_runs(nullptr, nullptr, 1, nullptr, pair, nullptr, 0, &runs), 0);
}

TEST_F(BlockRuns, DrawsOtherRunsAboveTheMainTextAndEndsWithDotsWhenFull) {
    dc_rec *dc = begin_record_target(300, 200);
    b.ann->block_svc[1] = (int16_t)b.icu->id;
    // ICU (the block's service), then four one-day runs of others, then ICU.
    fill({{b.icu, 20}, {er, 1}, {b.wards, 1}, {b.clinic, 1}, {er, 1}, {b.icu, 4}});
    rect_rec cell = {10, 10, 109, 49};
    point_rec pos = {60, 30};
    int pair[2];
    // Given a cell and a position but no list, the same call draws the runs instead.
    EXPECT_EQ(block_cell_runs(b.ann, &cell, 1, &pos, pair, nullptr, 0, nullptr), 1);
    std::vector<std::string> texts = record_lines(dc, "text_out");
    ASSERT_FALSE(texts.empty());
    // The closing quote in the pattern ties the dots to the very end of the last recorded text.
    EXPECT_NE(texts.back().find(" + . .\""), std::string::npos) << texts.back();
    for (const std::string &t : texts)
        EXPECT_EQ(t.find("ICU"), std::string::npos) << "the block's own service";
    EXPECT_GT(pos.y, 30) << "the main text moves below the runs";
    end_record_target(dc);
}

TEST_F(BlockRuns, NeverBlueServicesAreLeftOut) {
    dc_rec *dc = begin_record_target(300, 200);
    er->nobl = 1;
    // The collection has to run after the mark is set, because SetUp left the count at 0.
    collect_never_blue();
    ASSERT_EQ(never_blue_count, 1);
    b.ann->block_svc[1] = (int16_t)b.icu->id;
    fill({{b.icu, 20}, {er, 1}, {b.icu, 7}});
    rect_rec cell = {10, 10, 109, 79};
    point_rec pos = {60, 40};
    int pair[2];
    block_cell_runs(b.ann, &cell, 1, &pos, pair, nullptr, 0, nullptr);
    // ER's single day is the one run besides the block's own service, so leaving it out means no
    // text at all.
    EXPECT_EQ(record_count(dc, "text_out"), 0);
    end_record_target(dc);
}

TEST_F(BlockRuns, SplitPairIsOneTextUnlessStylesOrLocksDiffer) {
    dc_rec *dc = begin_record_target(300, 100);
    split_half1 = b.icu;
    split_half2 = b.wards;
    snprintf(split_name1, sizeof split_name1, "ICU");
    snprintf(split_name2, sizeof split_name2, "Wards");
    point_rec pos = {100, 30};
    // A returned text is still to be drawn by the caller, at the position moved here. Null means
    // the parts have already been drawn.
    const char *text = draw_split_pair("ICU | Wards", 0, &pos, 15, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "ICU | Wards");
    EXPECT_LT(pos.x, 100) << "moved left by half the text";
    EXPECT_EQ(record_count(dc, "text_out"), 0);

    // Locking one half is enough to make the two differ.
    b.wards->lok = 1;
    // The first call moved the position, so it is set again.
    pos = {100, 30};
    EXPECT_EQ(draw_split_pair("ICU | Wards", 0, &pos, 15, 0), nullptr);
    std::vector<std::string> texts = record_lines(dc, "text_out");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("\"ICU\""), std::string::npos);
    EXPECT_NE(texts[1].find("\" | \""), std::string::npos);
    EXPECT_NE(texts[2].find("\"Wards\""), std::string::npos);

    // Wards is still locked here, so the export mode alone brings back the single text.
    export_mode = 1;
    pos = {100, 30};
    EXPECT_NE(draw_split_pair("ICU | Wards", 0, &pos, 15, 0), nullptr) << "the text export keeps one text";
    export_mode = 0;
    end_record_target(dc);
}

} // namespace
