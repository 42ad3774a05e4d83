// Rows of the current page: the switch to the cursor person's staff-type
// page from the all-staff view, and the misfit mark across a cell.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "record_target.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/cells.h"
#include "model/rows.h"
#include "model/calendar.h"
#include "platform/dc.h"
#include "views/draw.h"

namespace {

struct Rows : ::testing::Test {
    void TearDown() override {
        site_filter_on = 0;
        printing = 0;
        clear_schedule();
    }
};

TEST_F(Rows, SwitchSkillPageFollowsTheCursorPerson) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = 4;
    b.page1->view_mode = VIEW_ALL_STAFF;
    b.pgy1->vc.view_flags[7] = 1;
    b.pgy2->vc.view_flags[7] = 1;
    fx::show(b.page1);
    ASSERT_TRUE(class_view);
    cursor_row = 3; // Cy Diaz, PGY2
    select_row(cursor_row);
    ASSERT_EQ(cur_row, (obj_rec *)b.cy);
    // Not tallied yet: the given page.
    EXPECT_EQ(switch_skill_page(b.page1, 1), b.page1);
    EXPECT_EQ(cpg, b.page1);
    b.page2->tallied = 1;
    EXPECT_EQ(switch_skill_page(b.page1, 1), b.page1);
    EXPECT_EQ(cpg, b.page2);
    // Without following the cursor the given page is made current.
    EXPECT_EQ(switch_skill_page(b.page1, 0), b.page2);
    EXPECT_EQ(cpg, b.page1);
}

TEST_F(Rows, MisfitMarkDrawsAndSaysWhy) {
    fx::call_set c = fx::small_call();
    new_obj(OBJ_SITE, "South");
    int south = found_obj->id;
    new_obj(OBJ_SITE, "North");
    c.med_call->site = (int16_t)south;
    c.ann->sites[0] = (int16_t)found_obj->id;
    dc_rec *dc = begin_record_target(200, 120);
    auto last_text = [] {
        obj_rec *last = nullptr;
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) last = o;
        return last ? std::string(((hotspot_rec *)last)->text) : std::string();
    };
    // Without a rectangle only the answer.
    EXPECT_EQ(mark_staff_misfit(c.ann, c.med_call, 0, 0, 0, 0, nullptr, 0, 100), 1);
    EXPECT_EQ(first_obj(OBJ_HOTSPOT), nullptr);
    EXPECT_EQ(mark_staff_misfit(c.ann, c.med_call, 10, 10, 90, 33, nullptr, 0, 100), 1);
    EXPECT_EQ(last_text(), "Ann Lee is not supposed to work at South.");
    flush_lines();
    int polylines = 0;
    for (int i = 0; i < dc_record_count(dc); i++)
        polylines += std::string(dc_record_line(dc, i)).rfind("polyline", 0) == 0;
    EXPECT_EQ(polylines, 1);
    // A person who quit is marked whatever the line.
    c.bo->quit = day_of_index(50);
    EXPECT_EQ(mark_staff_misfit(c.bo, c.med_night, 10, 10, 90, 33, nullptr, 0, day_of_index(60)), 0);
    char date[DATE_TEXT_SIZE];
    date_mdy(c.bo->quit, date, '/');
    EXPECT_EQ(last_text(), std::string("Bo Chen is marked as having\rquit on ") + date + ".");
    // Nothing is marked while printing.
    int before = 0;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) before++;
    printing = 1;
    mark_staff_misfit(c.ann, c.med_call, 10, 10, 90, 33, nullptr, 0, 100);
    int after = 0;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) after++;
    EXPECT_EQ(after, before);
    end_record_target(dc);
}

// ---- Clinic weeks ----

// PGY1's page cut into n blocks of len days, one block per column.
void block_grid(fx::block_set &b, int n, int len) {
    b.page1->block_count = n;
    b.page1->ndays = n * len;
    for (int i = 1; i <= n + 1; i++) b.page1->block_starts[i] = (int16_t)(b.page1->jd + len * (i - 1));
    b.page1->col_unit = 4;
    fx::show(b.page1);
}

// Puts a value into a block of a person, as the cell writer and the tally
// of the person's blocks leave it.
void put(staff_rec *p, int block, int value) {
    fx::put_block(p, block, value);
}

std::string blocks_holding(const staff_rec *p, int value, int count) {
    std::string out;
    for (int t = 1; t <= count; t++)
        if (p->block_svc[t] == value) out += std::to_string(t) + " ";
    return out;
}

TEST_F(Rows, ClinicWeeksFollowTheNearestClinicWeek) {
    fx::block_set b = fx::small_block();
    block_grid(b, 52, 7);
    put(b.ann, 1, 0);
    put(b.ann, 9, b.clinic->id);
    put(b.ann, 13, b.clinic->id); // four weeks after the last
    EXPECT_EQ(fill_clinic_weeks(b.ann, 13, 1, b.clinic->id, 0), 49 - 1 + 1);
    EXPECT_EQ(blocks_holding(b.ann, b.clinic->id, 52), "1 5 9 13 17 21 25 29 33 37 41 45 49 ");
    // The days of a filled block hold the clinic too.
    int first = column_day_index(17);
    EXPECT_EQ(fx::day(b.ann, first), b.clinic->id);
    EXPECT_EQ(fx::day(b.ann, first + 6), b.clinic->id);
    EXPECT_EQ(fx::day(b.ann, first + 7), 0);
}

TEST_F(Rows, ClinicWeeksOfTwoWeekBlocks) {
    fx::block_set b = fx::small_block();
    block_grid(b, 26, 14);
    put(b.ann, 1, 0);
    put(b.ann, 4, b.clinic->id);
    put(b.ann, 6, b.clinic->id);
    fill_clinic_weeks(b.ann, 6, 1, b.clinic->id, 0);
    EXPECT_EQ(blocks_holding(b.ann, b.clinic->id, 26), "2 4 6 8 10 12 14 16 18 20 22 24 26 ");
}

TEST_F(Rows, ClinicWeeksLeftAlone) {
    struct Case {
        const char *name;
        int split;       // 1: the block's days are mixed
        int crowded;     // the grid holds many other services
        int holds_value; // the block holds the value put
    } cases[] = {
        {"split day by day", 1, 0, 1},
        {"grid crowded with other services", 0, 1, 1},
        {"block does not hold the value", 0, 0, 0},
    };
    for (const Case &c : cases) {
        fx::block_set b = fx::small_block();
        block_grid(b, 52, 7);
        put(b.ann, 1, 0);
        put(b.ann, 9, b.clinic->id);
        put(b.ann, 13, c.holds_value ? b.clinic->id : b.icu->id);
        // A block of mixed days: its last day is on another service.
        if (c.split == 1) b.ann->days->v[column_day_index(14) - 1] = (int16_t)b.icu->id;
        if (c.crowded)
            for (int t = 1; t <= 49; t += 4)
                if (t != 9 && t != 13) put(b.ann, t, t % 8 == 1 ? b.icu->id : b.wards->id);
        // Two more services make four different values on 13 grid blocks.
        if (c.crowded) {
            new_obj(OBJ_SERVICE, "Night");
            put(b.ann, 17, found_obj->id);
        }
        std::string before = blocks_holding(b.ann, b.clinic->id, 52);
        EXPECT_EQ(fill_clinic_weeks(b.ann, 13, 1, b.clinic->id, 0), 0) << c.name;
        EXPECT_EQ(blocks_holding(b.ann, b.clinic->id, 52), before) << c.name;
    }
}

TEST_F(Rows, ClinicWeeksOffTheOwnGridFillUpToTheNextGridBlock) {
    fx::block_set b = fx::small_block();
    block_grid(b, 52, 7);
    put(b.ann, 1, b.clinic->id);
    b.ann->clinic_interval = 4; // clinic weeks 1, 5, 9, ...
    b.ann->clinic_first_block = 0;
    put(b.ann, 3, b.clinic->id);
    EXPECT_EQ(fill_clinic_weeks(b.ann, 3, 1, b.clinic->id, 0), 1);
    EXPECT_EQ(blocks_holding(b.ann, b.clinic->id, 52), "1 3 4 ");
}

} // namespace
