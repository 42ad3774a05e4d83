// Writing clinic patterns over a range: the cancel choice, alternate weeks,
// the Friday-Saturday weekend, one undo step per Apply (none when nothing
// changed) and the evening slot's question.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "model/undo.h"
#include "panels/clinic_pattern.h"
#include "panels/clinic_slots.h"
#include "platform/msgbox.h"
#include "schedfile/header.h"
#include "shell/settings.h"

namespace {

// Applies clinic patterns to a small block schedule and compares the day entries, and the count of
// changed entries that apply_clinic_pattern returns, with what the range and checks call for. A
// pattern test fills two records: the pattern itself, from which clinic_pattern_last works out the
// last day, and the apply record with range, clinic and checked boxes. Header, settings, undo
// stack and message boxes are global, so SetUp saves the first two and clears the others, and
// TearDown puts the saved values back.
struct ClinicPattern : ::testing::Test {
    sch_header_rec saved_hdr;
    settings_rec saved;
    fx::block_set b;
    service_rec *derm = nullptr, *ortho = nullptr;
    int monday = 0; // the first Monday's day index
    void SetUp() override {
        saved_hdr = sch_hdr;
        saved = settings;
        b = fx::small_block();
        derm = fx::clinic("Derm");
        ortho = fx::clinic("Ortho");
        sch_hdr.clrz = 2;
        settings.weekend_fri_sat = 0;
        settings.monday_first = 0;
        undo_clear();
        monday = 1;
        while (weekday_plain(day_of_index(monday)) != 1) monday++;
        // am() reads clinic_am without a null check, so Ann's arrays must exist before a test body
        // runs.
        ensure_clinic_day_arrays(b.ann);
        fx::show(b.page1);
        msgbox_clear();
    }
    void TearDown() override {
        sch_hdr = saved_hdr;
        settings = saved;
        undo_clear();
        clear_schedule();
    }
    // Every weekday morning checked.
    static void mornings(clinic_apply_rec &a) {
        for (int wd = 1; wd <= 5; wd++) a.checks[clinic_check_index(wd, 0)] = 1;
    }
    int am(int index) const { return b.ann->clinic_am->v[index]; }
};

TEST_F(ClinicPattern, CancelMarksEveryEntryOfTheRangeAndLeavesEmptyDays) {
    // Only Monday, Wednesday and Friday get an entry, so five checked days give 3 changes; Tuesday
    // and Thursday must stay 0 and not turn into a bare cancelled flag.
    for (int i = monday; i < monday + 5; i += 2) b.ann->clinic_am->v[i] = (int16_t)derm->id;
    clinic_pattern_rec o{};
    clinic_apply_rec a{};
    a.first = monday;
    // A weeks field of 0 still covers one week; it counts the weeks after the first, so 2 means
    // three weeks in the next test.
    a.last = clinic_pattern_last(&o, monday);
    a.clinic = CLINIC_CHOICE_CANCEL;
    mornings(a);
    EXPECT_EQ(apply_clinic_pattern(b.ann, &o, &a), 3);
    for (int i = monday; i < monday + 5; i++)
        EXPECT_EQ(am(i), (i - monday) % 2 ? 0 : derm->id | CLINIC_CANCELLED) << "day " << i - monday;
}

TEST_F(ClinicPattern, EveryOtherWeekStartingOnTheSecondKeepsTheFirstPartialWeek) {
    int wednesday = monday + 2;
    for (int i = wednesday; i < wednesday + 21; i++) b.ann->clinic_am->v[i] = (int16_t)ortho->id;
    clinic_pattern_rec o{};
    o.weeks = 2; // three weeks from the Wednesday
    o.every_other = 1;
    o.start_second = 1;
    clinic_apply_rec a{};
    a.first = wednesday;
    a.last = clinic_pattern_last(&o, wednesday);
    a.clinic = derm->id;
    mornings(a);
    EXPECT_GT(apply_clinic_pattern(b.ann, &o, &a), 0);
    for (int i = wednesday; i < wednesday + 21; i++) {
        int wd = weekday_plain(day_of_index(i));
        // Counted from the Sunday at monday - 1, the Wednesday has offset 3 (week 0). The 21 days
        // end at offset 23, the Tuesday of week 3, so Derm is wanted Monday to Friday of week 1
        // and again on Monday and Tuesday of week 3.
        int week = (i - (monday - 1)) / 7; // weeks begin on Sunday: 0 the first, partial one
        int want = wd >= 1 && wd <= 5 && week % 2 == 1 ? derm->id : ortho->id;
        EXPECT_EQ(am(i), want) << "day " << i - wednesday << " week " << week;
    }
}

TEST_F(ClinicPattern, FridaySaturdayWeekendWritesTheFirstColumnOnSundays) {
    settings.weekend_fri_sat = 1;
    clinic_pattern_rec o{};
    o.weeks = 1;
    clinic_apply_rec a{};
    a.first = monday - 1;
    a.last = clinic_pattern_last(&o, a.first);
    a.clinic = derm->id;
    a.checks[clinic_check_index(1, 0)] = 1; // the first weekday column
    // The two weeks hold two Sundays, 0 and 7 days after a.first, hence 2 changes.
    EXPECT_EQ(apply_clinic_pattern(b.ann, &o, &a), 2);
    EXPECT_EQ(am(monday - 1), derm->id) << "Sunday";
    EXPECT_EQ(am(monday), 0) << "Monday";
    EXPECT_EQ(am(monday + 6), derm->id) << "the next Sunday";
}

TEST_F(ClinicPattern, OneUndoStepPerApplyAndNoneWhenNothingChanged) {
    clinic_pattern_rec o{};
    clinic_apply_rec a{};
    a.first = monday;
    a.last = clinic_pattern_last(&o, monday);
    a.clinic = derm->id;
    mornings(a);
    int steps = undo_top;
    EXPECT_EQ(apply_clinic_pattern(b.ann, &o, &a), 5);
    EXPECT_EQ(undo_top, steps + 1);
    EXPECT_EQ(apply_clinic_pattern(b.ann, &o, &a), 0) << "the same pattern again";
    EXPECT_EQ(undo_top, steps + 1) << "an Apply that changed nothing leaves no step";
    // The id is taken before the undo and the person looked up again after it, so the checks do
    // not rely on the old pointer.
    int ann = b.ann->id;
    undo_apply();
    const staff_rec *p = (const staff_rec *)find_obj(OBJ_STAFF, ann);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->clinic_am, nullptr);
    for (int i = monday; i < monday + 5; i++) EXPECT_EQ(p->clinic_am->v[i], 0) << "taken back, day " << i;
}

TEST_F(ClinicPattern, TargetsThePersonTheStaffTypeOrEveryone) {
    struct {
        int target;
        int ann, bo, cy;
    } cases[] = {{0, 1, 0, 0}, {1, 1, 1, 0}, {2, 1, 1, 1}};
    for (auto &c : cases) {
        SetUp();
        clinic_pattern_rec o{};
        o.target = (uint8_t)c.target;
        clinic_apply_rec a{};
        a.first = monday;
        a.last = monday;
        a.clinic = derm->id;
        mornings(a);
        apply_clinic_pattern(b.ann, &o, &a);
        // A person without a morning array counts as not written.
        for (auto [p, want] : {std::pair{b.ann, c.ann}, {b.bo, c.bo}, {b.cy, c.cy}})
            EXPECT_EQ(p->clinic_am && p->clinic_am->v[monday] == derm->id, want == 1)
                << p->name << " target " << c.target;
        TearDown();
    }
    // The framework runs TearDown once more after the body, so a schedule is built again for it to
    // clear.
    SetUp();
}

TEST_F(ClinicPattern, EveningSlotsGoOnlyWhenTheUserSaysSo) {
    sch_hdr.clrz = 3;
    b.bo->clinic_eve = new_day_array(b.bo->id);
    b.bo->clinic_eve->v[monday] = (int16_t)derm->id;
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(toggle_evening_clinics(), 3);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Disable evening clinics for all staff?");
    msgbox_push_answer(ID_YES);
    EXPECT_EQ(toggle_evening_clinics(), 2);
    EXPECT_EQ(toggle_evening_clinics(), 3) << "back to three without a question";
    EXPECT_EQ(msgbox_shown_count(), 2);
}

} // namespace
