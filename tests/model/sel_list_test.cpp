// The people of the selection list: who may take a cell in a
// provider-group schedule and the filters every list for a line passes.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/cells.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/pools.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "rules/avail.h"

namespace {

struct SelPeople : ::testing::Test {
    fx::call_set c;
    int index = 0;
    void SetUp() override {
        c = fx::small_call();
        c.calls->jd = sched_first_jd;
        fx::show(c.calls);
        cursor_row = row_of_obj(c.med_night->id);
        cursor_col = 10;
        index = column_day_index(cursor_col);
        sel_list_mode = SEL_MAY_TAKE;
    }
    void TearDown() override {
        provider_group = 0;
        sel_avail_check = sel_auto_fill = sel_conflict_option = 0;
        sel_weekend_pair = 0;
        clear_schedule();
    }
    int listed(const staff_rec *p) const {
        for (int i = 0; i < sel_count; i++)
            if (sel_objs[i] == p) return 1;
        return 0;
    }
};

TEST_F(SelPeople, ProviderGroupTakesWhomAvailabilityTypesAndHoldingAllow) {
    provider_group = 1;
    sel_avail_check = 1;
    skill_rec *res = fx::skill("Resident");
    staff_rec *eve = fx::person("Eve Fox", res->id);
    fx::set_day(c.bo, index, DC_OFF); // Bo asked for the day off
    fx::set_day(c.cy, index, DC_OFF); // so did Cy, but a note of the day lets Cy through
    c.cy->notes = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
    c.cy->notes[index] = (note_rec *)local_alloc(sizeof(note_rec));
    c.med_night->standby[0] = (int16_t)c.att->id; // attendings only: not Eve
    eve->kind_field = res->id;
    build_sel_list(OBJ_STAFF);
    EXPECT_TRUE(listed(c.ann));
    EXPECT_FALSE(listed(c.bo));
    EXPECT_TRUE(listed(c.cy));
    EXPECT_TRUE(listed(c.di));
    EXPECT_FALSE(listed(eve));
    // Without the availability check Bo may take it too; a person who
    // quit long before is not active.
    sel_avail_check = 0;
    c.di->quit = sched_first_jd - 200;
    c.di->hire = sched_first_jd - 900;
    build_sel_list(OBJ_STAFF);
    EXPECT_TRUE(listed(c.bo));
    EXPECT_FALSE(listed(c.di));
}

TEST_F(SelPeople, FiltersOfFillWeekendPairsAndPools) {
    // Automatic fills leave out the people the autoscheduler marks.
    c.bo->not_scheduled = 1;
    build_sel_list(OBJ_STAFF);
    EXPECT_TRUE(listed(c.bo));
    sel_auto_fill = 1;
    build_sel_list(OBJ_STAFF);
    EXPECT_FALSE(listed(c.bo));
    sel_auto_fill = 0;
    // A weekend pairing value held on the other day of the weekend.
    int sat = sched_first_jd;
    while (weekday_plain(sat) != 6) sat++;
    cursor_col = day_to_column(sat);
    int si = column_day_index(cursor_col);
    sel_weekend_pair = c.surg_call->id << 4 | 6;
    fx::set_day(c.cy, si + 1, sel_weekend_pair);
    build_sel_list(OBJ_STAFF);
    EXPECT_FALSE(listed(c.cy));
    sel_weekend_pair = 0;
    // A pool member line already covered by the person that day.
    toggle_pool_member(c.med_night, c.surg_call, 0);
    fx::set_day(c.surg_call, si, c.di->id);
    build_sel_list(OBJ_STAFF);
    EXPECT_FALSE(listed(c.di));
    EXPECT_TRUE(listed(c.cy));
}

} // namespace
