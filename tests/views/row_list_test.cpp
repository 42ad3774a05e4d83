// The painters' service-day caches and the master-service lookup: who
// stands in an away service's slot rows (with its overflow levels), that an
// assignment made just after a fill shows at once, and when a record
// belongs to no service shown on the schedule.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/master_service.h"
#include "model/row_list.h"
#include "model/view_flags.h"

namespace {

// An away service "Vac" of two slot lines, shown on the schedule.
struct AwaySlots : ::testing::Test {
    fx::call_set c{};
    service_rec *vac = nullptr, *slot[2] = {};
    staff_rec *people[5] = {};
    void SetUp() override {
        c = fx::small_call();
        vac = fx::service("Vac");
        slot[0] = fx::line("Vac 1", vac);
        slot[1] = fx::line("Vac 2", vac);
        vac->nlines = -2; // two slots
        vac->vons = 1;
        const char *names[5] = {"P1", "P2", "P3", "P4", "P5"};
        for (int i = 0; i < 5; i++) people[i] = fx::person(names[i]);
        fx::show(c.calls);
        forget_service_caches();
    }
    void TearDown() override {
        forget_service_caches();
        clear_schedule();
    }
    void away(staff_rec *p, int day) { fx::set_day(p, day, (vac->id << 4) | 7); }
    int day() { return day_offset(cpg->jd) + 1; }
};

TEST_F(AwaySlots, FivePeopleAwayInTwoSlotsFillTwoOverflowLevels) {
    int d = day();
    for (staff_rec *p : people) away(p, d);
    fx::set_day(slot[0], d, 0);
    fx::set_day(slot[1], d, 0);
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[0], d), people[0]->id);
    EXPECT_EQ(fx::day(slot[1], d), people[1]->id);
    staff_rec *out[5] = {};
    ASSERT_EQ(count_overflow(slot[0], d, out), 2);
    EXPECT_EQ(out[0], people[2]);
    EXPECT_EQ(out[1], people[4]);
    ASSERT_EQ(count_overflow(slot[1], d, out), 1);
    EXPECT_EQ(out[0], people[3]);
    EXPECT_EQ(overflow_levels(slot[0]), 2);
    EXPECT_EQ(overflow_levels(slot[1]), 1);
    EXPECT_EQ(slot_staff_count(slot[0], d), 3);
    EXPECT_EQ(find_staff_assigned(vac->id, d, out), 5);
}

// Within half a second of a fill a second one changes nothing, unless an
// assignment changed in between: then it shows at once.
TEST_F(AwaySlots, AnAssignmentJustAfterAFillShowsAtTheNextOne) {
    int d = day();
    away(people[0], d);
    fx::set_day(slot[0], d, 0);
    fx::set_day(slot[1], d, 0);
    refresh_service_day_cache(slot[0], 1);
    ASSERT_EQ(fx::day(slot[0], d), people[0]->id);
    away(people[1], d); // no assignment counted: the cache stands
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[1], d), 0);
    assign_change_count++; // the assignment code counts its change
    refresh_service_day_cache(slot[0], 1);
    EXPECT_EQ(fx::day(slot[1], d), people[1]->id);
}

TEST_F(AwaySlots, MasterServiceOfRowsShownOnTheSchedule) {
    EXPECT_EQ(master_service_of(slot[1]), vac->id);
    EXPECT_EQ(member_index, 2);
    EXPECT_EQ(master_service_of(vac), vac->id);
    EXPECT_EQ(member_index, 1);
    vac->cond = 1;
    EXPECT_EQ(master_service_of(slot[1]), vac->id);
    EXPECT_EQ(member_index, 0) << "a condensed service";
    vac->cond = 0;
    EXPECT_EQ(master_service_of(nullptr), 0);
    class_view = 1;
    EXPECT_EQ(master_service_of(slot[0]), 0) << "the all-staff view";
    EXPECT_EQ(master_service_any(slot[0]), vac->id);
    class_view = 0;
    vac->vons = 0;
    EXPECT_EQ(master_service_of(slot[0]), 0) << "not shown on the schedule";
    vac->vons = 1;
    acad_sched = 1;
    EXPECT_EQ(master_service_of(slot[0]), 0) << "a block schedule";
    acad_sched = 0;
    if (new_obj(OBJ_SITE, "North")) {
        EXPECT_EQ(master_service_of((const service_rec *)found_obj), 0) << "a site";
    }
}

TEST_F(AwaySlots, LinkedRowsOfACondensedServiceAndOfSlots) {
    day_array_rec *arrays[LINKED_MAX];
    service_rec *recs[LINKED_MAX];
    c.med->cond = 1;
    fx::set_day(c.med_call, 1, 0); // lines with day rows are gathered
    fx::set_day(c.med_night, 1, 0);
    EXPECT_EQ(linked_service_rows(c.med_call, arrays, 1, nullptr, recs), 2);
    EXPECT_EQ(recs[0], c.med_call);
    EXPECT_EQ(recs[1], c.med_night);
    c.med->cond = 0;
    int d = day();
    for (staff_rec *p : people) away(p, d);
    EXPECT_EQ(linked_service_rows(slot[0], arrays, 1, nullptr, recs), -2) << "a slot with overflow";
    EXPECT_EQ(linked_away_id, vac->id);
}

} // namespace
