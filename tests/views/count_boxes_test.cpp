// The count row's boxes on a recording target: the count against the
// requirement (red or yellow outline by page kind), the half-block bar and
// its hover, no count and the cleared box; the ruled cell and the "Add a
// row" button's hover.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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

// ---------------------------------------------------------------------------
// Collecting the counts and the level stack

#include "rules/staffing_levels.h"
#include "views/count_row.h"
#include "views/text_layout.h"
#include "views/highlight.h"
#include "views/repaint.h"

namespace {

// One cell added to the counts: its value, its second half, its split byte,
// and what the column's whole, first- and second-half counts become.
struct hl_case {
    const char *name;
    int value, second, split;
    int n, a, b;
};

TEST(CountHlCell, ACellCountsWhereItHoldsTheHighlightedCode) {
    fx::small_block();
    const int WARDS = 7, ICU = 8;
    const hl_case cases[] = {
        {"the code", WARDS, 0, 0, 1, 0, 0},
        {"another code", ICU, 0, 0, 255, 0, 0},
        {"a split block's first half", WARDS, ICU, 2, 0, 1, 0},
        {"its second half", ICU, WARDS, 2, 0, 0, 1},
        {"both halves", WARDS, WARDS, 2, 0, 1, 1},
        {"a multi-day column (split byte 1) counts whole", WARDS, ICU, 1, 1, 0, 0},
    };
    static hl_count_arrays_rec arrays;
    hl_codes[0] = WARDS;
    for (const hl_case &t : cases) {
        attach_hl_counts(&arrays, COUNT_NONE);
        int16_t v[3] = {0, (int16_t)t.value, 0}, s2[3] = {0, (int16_t)t.second, 0};
        uint8_t sp[3] = {0, (uint8_t)t.split, 0};
        count_hl_cell(5, 1, 2, v, s2, sp);
        EXPECT_EQ(arrays.col_n[5], t.n) << t.name;
        EXPECT_EQ(arrays.col_a[5], t.a) << t.name;
        EXPECT_EQ(arrays.col_b[5], t.b) << t.name;
        EXPECT_EQ(arrays.row_a[2], t.a) << t.name << " (row)";
    }
    // Two cells of a column add up; the row counts its own cells.
    attach_hl_counts(&arrays, 0);
    int16_t v[2] = {0, WARDS};
    count_hl_cell(3, 1, 1, v, nullptr, nullptr);
    count_hl_cell(3, 1, 2, v, nullptr, nullptr);
    EXPECT_EQ(arrays.col_n[3], 2);
    EXPECT_EQ(arrays.row_n[1], 1);
    EXPECT_EQ(count_hl_cell(400, 1, 1, v, nullptr, nullptr), 0) << "columns past 399 are not counted";
    // A code pooled with the highlighted one counts as it.
    static const int16_t pooled[] = {ICU, 0};
    hl_equivalents[0] = pooled;
    int16_t icu[2] = {0, ICU};
    count_hl_cell(3, 1, 3, icu, nullptr, nullptr);
    EXPECT_EQ(arrays.col_n[3], 3);
    hl_equivalents[0] = nullptr;
    // With nothing highlighted the column has no count.
    hl_codes[0] = hl_pins[0] = 0;
    count_hl_cell(3, 1, 1, v, nullptr, nullptr);
    EXPECT_EQ(arrays.col_n[3], COUNT_NONE);
    attach_hl_counts(nullptr, 0);
    EXPECT_EQ(count_hl_cell(3, 1, 1, v, nullptr, nullptr), 0) << "detached: nothing counted";
    clear_schedule();
}

TEST_F(CountBoxes, ASixSlotLevelStackReachesIntoTheHeadingRowClipped) {
    count_ctx.level_mode = 1;
    row_y_tab[1] = 120;
    font_select(12, 0); // the count row selects its font before its boxes
    auto stack = [&](int slots) {
        level_count = slots;
        level_slot_count = (int8_t)slots;
        for (int i = 0; i < slots; i++) levels[i] = staffing_level_rec{28 + 2 * i, 2, nullptr, i % 3 + 1, 2};
        dc_record_clear(dc);
        draw_count_box(50, 100, 0, 0, 0, 0, PX);
        std::vector<int> ys;
        for (const std::string &l : record_lines(dc, "text_out")) {
            int x, y;
            char s[32];
            // The counts, not the slots' start times beside them.
            if (sscanf(l.c_str(), "text_out %d %d \"%31[^\"]", &x, &y, s) == 3 &&
                strspn(s, "0123456789") == strlen(s))
                ys.push_back(y);
        }
        return ys;
    };
    std::vector<int> four = stack(4);
    ASSERT_EQ(four.size(), 4u) << "one count a slot";
    std::vector<int> six = stack(6);
    ASSERT_EQ(six.size(), 6u);
    int side = four[0] - four[1];
    ASSERT_GT(side, 0) << "each slot one box higher";
    EXPECT_EQ(six[0] - four[0], 2 * side) << "six slots sit two boxes lower";
    bool clipped = false;
    for (const std::string &l : record_lines(dc, "clip")) {
        int a, t, r, b;
        if (sscanf(l.c_str(), "clip %d %d %d %d", &a, &t, &r, &b) == 4 && b <= 121) clipped = true;
    }
    EXPECT_TRUE(clipped) << "clipped at row 1's top";
    EXPECT_EQ(level_slot_sel, -1);
    EXPECT_EQ(count_box_color, 11);
    level_count = 0;
    level_slot_count = 0;
}

} // namespace

#include "model/view_flags.h"
#include "shell/settings.h"
#include "model/calendar.h"
#include "views/geometry.h"
#include "views/text_layout.h"

namespace {

// The count texts a painted pass draws above the heading row, by the
// page column under their box.
std::vector<std::pair<int, std::string>> count_row_texts(dc_rec *dc) {
    std::vector<std::pair<int, std::string>> out;
    for (const std::string &l : record_lines(dc, "text_out")) {
        int x, y;
        char s[32];
        if (sscanf(l.c_str(), "text_out %d %d \"%31[^\"]", &x, &y, s) != 3 || y >= row_y_tab[0] ||
            y < row_y_tab[0] - 16 || x < column_x_abs(1) || strspn(s, "0123456789") != strlen(s))
            continue;
        int col = 0;
        for (int c = 1; c <= page_col_count; c++)
            if (x >= column_x_abs(c)) col = c;
        out.push_back({col, s});
    }
    return out;
}

// Shows the page with Hilite on and the cursor on cell (1, 1), and paints
// it on a recording target, which it returns.
dc_rec *paint_with_cursor_on(page_rec *p) {
    fx::show(p);
    settings.hl_match = 1;
    cursor_col = cursor_row = 1;
    return paint_page_recorded(1280, 900);
}

// A painted pass of a block page with Hilite on and the cursor on Ann's
// ICU block draws the count of ICU above each block.
TEST(CountRow, ABlockPageCountsTheCursorsServicePerBlock) {
    fx::block_set b = fx::small_block();
    page_rec *p = b.page1;
    int july = day_number(1, 7, 2025);
    p->col_unit = 4;
    p->block_count = 2;
    p->block_starts[1] = (int16_t)july;
    p->block_starts[2] = (int16_t)(july + 28);
    p->block_starts[3] = (int16_t)(july + 56);
    p->jd = july;
    p->ndays = 56;
    b.ann->block_svc[1] = (int16_t)b.icu->id;
    b.bo->block_svc[1] = (int16_t)b.icu->id;
    b.ann->block_svc[2] = (int16_t)b.wards->id;
    // The people's days hold what their blocks show.
    for (int d = 0; d < 28; d++) {
        fx::set_day(b.ann, day_index(july + d), b.icu->id);
        fx::set_day(b.bo, day_index(july + d), b.icu->id);
        fx::set_day(b.ann, day_index(july + 28 + d), b.wards->id);
    }
    dc_rec *dc = paint_with_cursor_on(p);
    std::vector<std::pair<int, std::string>> t = count_row_texts(dc);
    // Bo's ICU block is shaded in the highlight colour (the cursor's own
    // cell keeps the cursor's fill).
    char cyan[16];
    snprintf(cyan, sizeof cyan, "%06x", (unsigned)(code_color(11) & 0xFFFFFF));
    int shaded = 0;
    for (const std::string &l : record_lines(dc, "select_brush")) shaded += l.find(cyan) != std::string::npos;
    end_record_target(dc);
    free_font_cache(1);
    settings.hl_match = 0;
    EXPECT_GE(shaded, 1) << "the matching block is shaded";
    std::string seen;
    for (auto &e : t) seen += std::to_string(e.first) + ":" + e.second + " ";
    ASSERT_EQ(t.size(), 2u) << seen;
    EXPECT_EQ(t[0], std::make_pair(1, std::string("2"))) << "two on ICU in block 1";
    EXPECT_EQ(t[1], std::make_pair(2, std::string("0"))) << "none in block 2";
    EXPECT_EQ(hl_counts, nullptr) << "the pass detaches its counts";
    clear_schedule();
}

} // namespace

namespace {

// Clearing the count row leaves boxes without numbers: every box is
// cleared to the background instead.
TEST(CountRow, ClearingLeavesNoCounts) {
    fx::block_set b = fx::small_block();
    dc_rec *dc = paint_with_cursor_on(b.page1);
    dc_record_clear(dc);
    clear_count_row();
    int digits = 0;
    for (const std::string &l : record_lines(dc, "text_out")) {
        char s[32];
        if (sscanf(l.c_str(), "text_out %*d %*d \"%31[^\"]", s) == 1 && strspn(s, "0123456789") == strlen(s))
            digits++;
    }
    EXPECT_EQ(digits, 0);
    EXPECT_GT(record_count(dc, "rectangle"), 0) << "the boxes are cleared";
    EXPECT_EQ(hl_counts, nullptr) << "the scratch counts are not left attached";
    EXPECT_EQ(settings.hl_match, 1);
    end_record_target(dc);
    free_font_cache(1);
    settings.hl_match = 0;
    clear_schedule();
}

} // namespace

#include "rules/level_rule.h"
#include "rules/rule_fixture.h"
#include "rules/staffing_levels.h"
#include "views/repaint.h"

namespace {

// A week of a call page whose "Med call" line carries a daily staffing
// level rule counting the people on Med call or Med night (level 2, 1 at
// weekends): with the cursor on that line the count row shows the rule's
// count per day, also with Hilite off; a line without the rule shows no
// levels.
TEST(CountRow, ALineWithAStaffingLevelRuleShowsItsLevelPerDay) {
    fx::call_set c = fx::small_call(2025);
    int wed = day_number(1, 1, 2025);
    c.calls->jd = wed;
    c.calls->ndays = 7;
    rule_rec *r = rx::rule("Med staffing", RT_STAFFING_LEVEL);
    rx::cond(r, CK_CALL, {c.med_call->id, c.med_night->id}, 1, 2);
    rx::op(r, OP_OR);
    rx::cond(r, CK_CALL, {c.med_call->id, c.med_night->id}, 1, 1);
    rx::cond(r, CK_WEEKDAY, {1, 7}, 1, 1);
    c.med_call->slru = (int16_t)r->id;
    EXPECT_EQ(line_level_rule(c.med_call), r->id);
    EXPECT_EQ(line_level_rule(c.surg_call), 0);
    EXPECT_EQ(line_level_rule(c.ann), 0) << "a person carries no line's rule";
    // Who works the rule's lines on each day of the week (Wed 1 to Tue 7).
    struct {
        int day;
        std::vector<std::pair<service_rec *, staff_rec *>> on;
        const char *shown; // the count row's text, "" an empty box
    } days[] = {
        {1, {{c.med_call, c.ann}, {c.med_night, c.bo}}, "2"},
        {2, {{c.med_call, c.ann}}, "1"},
        {3, {{c.surg_call, c.cy}}, ""}, // Surg call is not the rule's
        {4, {{c.med_call, c.cy}, {c.med_night, c.di}}, "2"},
        {5, {{c.med_night, c.ann}}, "1"},
        {6, {{c.med_call, c.bo}, {c.med_night, c.cy}}, "2"},
        {7, {}, ""},
    };
    fx::set_day(c.med_call, 1, 0);
    for (auto &d : days)
        for (auto &o : d.on) fx::set_day(o.first, day_index(day_number(d.day, 1, 2025)), o.second->id);
    fx::show(c.calls);
    settings.hl_match = 0;
    cursor_col = 1;
    cursor_row = 0;
    for (int i = 1; i < 10 && !cursor_row; i++) {
        select_row(i);
        if (cur_row == c.med_call) cursor_row = i;
    }
    ASSERT_GT(cursor_row, 0);
    dc_rec *dc = paint_page_recorded(1280, 900);
    EXPECT_EQ(level_rule_id, r->id);
    std::vector<std::pair<int, std::string>> t = count_row_texts(dc);
    end_record_target(dc);
    free_font_cache(1);
    std::string seen;
    for (auto &e : t) seen += std::to_string(e.first) + ":" + e.second + " ";
    for (auto &d : days) {
        int col = 0;
        for (int j = 1; j <= page_col_count; j++)
            if (c2jd(j) == day_number(d.day, 1, 2025)) col = j;
        std::string got;
        for (auto &e : t)
            if (e.first == col) got = e.second;
        int jd = day_number(d.day, 1, 2025);
        int level = eval_slot_chain(jd, LEVEL_WHOLE_DAY);
        EXPECT_EQ(level, d.day == 4 || d.day == 5 ? 1 : 2) << "the weekend's own level";
        EXPECT_EQ(got, d.shown) << "January " << d.day << " (level " << level << ") in " << seen;
        printf("  %s %2d Jan  level %d  count row \"%s\"\n", weekday_name(jd), d.day, level, got.c_str());
    }
    // On another line the count row shows no levels.
    cursor_row = 0;
    for (int i = 1; i < 10 && !cursor_row; i++) {
        select_row(i);
        if (cur_row == c.surg_call) cursor_row = i;
    }
    dc = paint_page_recorded(1280, 900);
    EXPECT_EQ(level_rule_id, 0);
    EXPECT_TRUE(count_row_texts(dc).empty());
    end_record_target(dc);
    free_font_cache(1);
    clear_schedule();
}

// A block schedule's shift page that tallies hours counts the hours on
// shift per day: a 12-hour and an 8.5-hour shift make "20" with the hover
// "& 30 minutes".
TEST(CountRow, AShiftPageInHoursModeCountsHours) {
    fx::block_set b = fx::small_block();
    int july = day_number(7, 7, 2025);
    page_rec *p = fx::page(PAGE_SHIFT, "Shifts");
    p->jd = july;
    p->ndays = 7;
    service_rec *er = fx::service("ER");
    er->call_type = -1;
    service_rec *day = fx::line("ER day", er), *eve = fx::line("ER eve", er);
    day->shift_start = 28; // 7:00 to 19:00
    day->shift_end = 76;
    eve->shift_start = 60; // 15:00 to 23:30
    eve->shift_end = 94;
    fx::set_day(day, day_index(july), b.ann->id);
    fx::set_day(eve, day_index(july), b.bo->id);
    fx::set_day(day, day_index(july + 1), b.ann->id);
    fx::show(p);
    for (int hours = 0; hours <= 1; hours++) {
        p->tallies_hours = (uint8_t)hours;
        settings.hl_match = 1;
        cursor_col = 1;
        cursor_row = 1;
        dc_rec *dc = paint_page_recorded(1280, 900);
        std::vector<std::pair<int, std::string>> t = count_row_texts(dc);
        std::vector<std::string> tips = hotspot_texts();
        end_record_target(dc);
        free_font_cache(1);
        std::string seen;
        for (auto &e : t) seen += std::to_string(e.first) + ":" + e.second + " ";
        ASSERT_GE(t.size(), 2u) << seen;
        EXPECT_EQ(t[0].second, hours ? "20" : "2") << seen;
        EXPECT_EQ(t[1].second, hours ? "12" : "1") << seen;
        bool minutes = false;
        for (auto &h : tips) minutes |= h == "& 30 minutes";
        EXPECT_EQ(minutes, hours == 1);
    }
    settings.hl_match = 0;
    clear_schedule();
}

} // namespace
