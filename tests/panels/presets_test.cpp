// View presets: a switch keeps the old preset's flags and brings the new
// one's, the modifier keys choose the kind, the file keeps all 32 sets;
// the same-services option; same-name lines grouped as one item.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../schedfile/reader_helpers.h"
#include "fixture.h"
#include "model/master_service.h"
#include "panels/content_presets.h"
#include "platform/msgbox.h"
#include "shell/messages.h"

namespace {

// The flags in force live in view_flags, and preset_slot gives the stored copy for a kind and a
// preset. switch_view_preset puts the flags in force into the old slot before it loads the new
// one, so the tests edit view_flags, switch, and look in both places. Other tests take the sets
// through a save and a load, let sync_table_calendar compare the table flag (index 0) with the
// calendar flag (index 1), and group identical lines. The chosen preset, the view options and the
// message boxes are global state shared by the tests.
struct Presets : ::testing::Test {
    fx::call_set c;
    void SetUp() override {
        fresh_reader_state();
        c = fx::small_call(2025);
        fx::show(c.calls);
    }
    void TearDown() override {
        msgbox_clear();
        clear_schedule();
    }
};

TEST_F(Presets, SwitchStoresTheOldSetAndLoadsTheNew) {
    c.med_call->vc.view_flags[0] = 0; // hidden from the table in preset 1
    // Preset indexes start at 0, so index 1 is what the messages call preset 2.
    ASSERT_EQ(switch_view_preset(1, 0, 0), 1);
    EXPECT_EQ(view_preset, 1);
    EXPECT_EQ(c.med_call->vc.view_flags[0], 1) << "preset 2 shows it";
    EXPECT_EQ(preset_slot(&c.med_call->vc, 0, 0)[0], 0) << "preset 1 kept the hidden row";
    // The same in the other direction: Surgery's change made under preset 2 must be stored there,
    // while the medical line comes back hidden from preset 1.
    c.surg_call->vc.view_flags[1] = 0;
    ASSERT_EQ(switch_view_preset(0, 0, 0), 1);
    EXPECT_EQ(c.med_call->vc.view_flags[0], 0);
    EXPECT_EQ(c.surg_call->vc.view_flags[1], 1);
    EXPECT_EQ(preset_slot(&c.surg_call->vc, 0, 1)[1], 0);
}

TEST_F(Presets, ModifiersChooseTheKind) {
    // Ctrl and Alt alike give kind 1, and adding Alt to Shift and Ctrl changes nothing.
    struct {
        int mods, kind;
    } cases[] = {{0, 0},
                 {KEY_MOD_CTRL, 1},
                 {KEY_MOD_ALT, 1},
                 {KEY_MOD_SHIFT, 2},
                 {KEY_MOD_SHIFT | KEY_MOD_CTRL, 3},
                 {KEY_MOD_SHIFT | KEY_MOD_CTRL | KEY_MOD_ALT, 3}};
    for (auto &k : cases) EXPECT_EQ(preset_kind_of_mods(k.mods), k.kind) << k.mods;
    ASSERT_EQ(switch_view_preset(0, KEY_MOD_SHIFT, 0), 1) << "button 1 with Shift";
    EXPECT_EQ(view_preset_kind, 2);
    // Setup numbers count from 1 with eight presets to a kind: kind 2 and index 0 give 2 * 8 + 0 +
    // 1 = 17.
    EXPECT_EQ(setup_number(), 17);
    // The same button with the same modifiers changes nothing.
    c.med_call->vc.view_flags[0] = 0;
    EXPECT_EQ(switch_view_preset(0, KEY_MOD_SHIFT, 0), 0);
    EXPECT_EQ(c.med_call->vc.view_flags[0], 0);
    // A setup code: 9 is the second button of kind 1.
    ASSERT_EQ(switch_view_preset(9, -1, 0), 1);
    // With -1 in place of the modifiers the first argument carries the kind as well: 9 = 1 * 8 +
    // 1, so kind 1 and index 1.
    EXPECT_EQ(view_preset, 1);
    EXPECT_EQ(view_preset_kind, 1);
    // One more than the code 9 passed in, because codes count from 0 and setup numbers from 1.
    EXPECT_EQ(setup_number(), 10);
}

TEST_F(Presets, StatisticsFlagFollowsOnlyWhereTallyPresetsApply) {
    // Index 2 is the statistics flag. It is cleared on a line and on a person before the switch,
    // so a 1 afterwards shows that preset 2's value was loaded, and a 0 that it was not.
    c.med_call->vc.view_flags[2] = 0;
    c.ann->vc.view_flags[2] = 0;
    switch_view_preset(1, 0, 0);
    EXPECT_EQ(c.med_call->vc.view_flags[2], 0) << "a call schedule without tally subsets keeps it";
    EXPECT_EQ(c.ann->vc.view_flags[2], 1) << "the staff list always switches it";
}

// In calendar view each preset slot keeps where the calendar stood: the
// position comes back with its preset, and a slot never set moves nothing.
// Kind 0's preset 7 shares its slot with kind 1's preset 1.
TEST_F(Presets, CalendarPositionFollowsThePreset) {
    uint8_t was = calendar_view;
    calendar_view = 1;
    cpg->scrlx = 0;
    cpg->scrly = 3;
    ASSERT_EQ(switch_view_preset(1, 0, 0), 1);
    EXPECT_EQ(cpg->scrly, 3) << "preset 2 kept no place: the calendar stays";
    cpg->scrly = 9;
    switch_view_preset(0, 0, 0);
    // Leaving preset 1 stored its 3, and leaving preset 2 stored the 9 that the next switch brings
    // back.
    EXPECT_EQ(cpg->scrly, 3);
    switch_view_preset(1, 0, 0);
    EXPECT_EQ(cpg->scrly, 9);
    // Index 6 is left at 12 and index 2 at 20. The Ctrl switch to kind 1, index 0 then finds the
    // 12 that index 6 stored, not the 20 in force just before.
    switch_view_preset(6, 0, 0);
    cpg->scrly = 12;
    switch_view_preset(2, 0, 0);
    cpg->scrly = 20;
    switch_view_preset(0, KEY_MOD_CTRL, 0);
    EXPECT_EQ(cpg->scrly, 12) << "the slot kind 0's preset 7 shares";
    // Preset 2's slot still holds 9 from the calendar part, so a scroll position that stays at 1
    // shows that the slot is not applied outside calendar view.
    calendar_view = 0;
    cpg->scrly = 1;
    switch_view_preset(1, 0, 0);
    EXPECT_EQ(cpg->scrly, 1) << "the table view keeps its own place";
    calendar_view = was;
}

TEST_F(Presets, SavedAndReopenedEverySetComesBack) {
    // Makes kind 1, index 5 the set in force, which is why its slot is treated apart from the
    // others below.
    switch_view_preset(5, KEY_MOD_CTRL, 0);
    // A distinct pattern in every kind and preset of one line.
    for (int k = 0; k < PRESET_KINDS; k++)
        for (int p = 0; p < PRESET_COUNT; p++) {
            // Kind 2 with preset 5 gets 1, 1, 1 and kind 0 with preset 2 gets three zeros, so sets
            // that come back in the wrong slots tend to show. Index 2 is not part of the pattern.
            uint8_t *f = preset_slot(&c.med_night->vc, k, p);
            f[0] = (uint8_t)((k + p) & 1);
            f[1] = (uint8_t)(p > 3);
            f[3] = (uint8_t)(k == 2);
        }
    // The loop gave this set's slot the opposite values, 0 because 1 + 5 is even and 1 because 5 >
    // 3. The check after loading can thus tell the flags in force from a stale slot.
    c.med_night->vc.view_flags[0] = 1; // in force only; the save stores it
    c.med_night->vc.view_flags[1] = 0;
    same_table_calendar = 0;
    content_mode = 3;
    pack_ids_as_read();
    std::string file = save_to_string();
    // The values set above, in file order: preset 5, content mode 3, kind 1, same-services option
    // 0.
    EXPECT_NE(file.find("COSE=5 3 1 0"), std::string::npos);
    clear_schedule();
    // Clearing puts the preset back to 0, so the 5 found after loading must come from the file.
    EXPECT_EQ(view_preset, 0);
    load_from_string(file);
    EXPECT_EQ(view_preset, 5);
    EXPECT_EQ(view_preset_kind, 1);
    EXPECT_EQ(content_mode, 3);
    EXPECT_EQ(same_table_calendar, 0);
    // The schedule has been cleared and read anew, so c.med_night no longer stands for a current
    // line and the line is looked up by name.
    service_rec *night = nullptr;
    for (obj_rec *o = line_list; o; o = o->next)
        if (!strcmp(o->name, "Med night")) night = (service_rec *)o;
    ASSERT_TRUE(night);
    EXPECT_EQ(night->vc.view_flags[0], 1);
    EXPECT_EQ(night->vc.view_flags[1], 0);
    for (int k = 0; k < PRESET_KINDS; k++)
        for (int p = 0; p < PRESET_COUNT; p++) {
            // This slot was overwritten by the flags in force, 1 and 0, so the pattern does not
            // hold for it.
            if (k == 1 && p == 5) continue;
            const uint8_t *f = preset_slot(&night->vc, k, p);
            EXPECT_EQ(f[0], (k + p) & 1) << k << "/" << p;
            EXPECT_EQ(f[1], p > 3) << k << "/" << p;
            EXPECT_EQ(f[3], k == 2) << k << "/" << p;
        }
}

TEST_F(Presets, SameServicesOptionOnAgreeingViews) {
    msgbox_clear();
    EXPECT_EQ(sync_table_calendar(line_list, 1), 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "The table and calendar views were already the same.\r\rLeave the option "
                 "enabled and we'll keep it that way.");
}

TEST_F(Presets, SameServicesOptionCopiesOrTurnsOff) {
    same_table_calendar = 1;
    c.surg_call->vc.view_flags[0] = 0; // table hides it, calendar shows it
    msgbox_clear();
    // The answer has to be waiting before the call, because sync_table_calendar asks while it
    // runs.
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(sync_table_calendar(line_list, 1), 0);
    EXPECT_EQ(same_table_calendar, 0) << "No turns the option off";
    EXPECT_EQ(c.surg_call->vc.view_flags[1], 1) << "and copies nothing";
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    // The No above turned the option off, so it is set again; the flags still disagree, 0 for the
    // table and 1 for the calendar.
    same_table_calendar = 1;
    EXPECT_EQ(sync_table_calendar(line_list, 1), 1);
    EXPECT_EQ(c.surg_call->vc.view_flags[1], 0) << "the table's flag goes to the calendar";
    EXPECT_EQ(c.surg_call->vc.view_flags[0], 0);
}

// Many copies of one line: at 30 lines they become one group.
TEST(SameNameLines, ThirtyIdenticalLinesGroupFewerDoNot) {
    // One count on each side of the limit. Each round builds and clears its own schedule, or the
    // 29 lines of the first would add to the second.
    for (int count : {29, 30}) {
        fx::call_schedule(2025);
        service_rec *svc = fx::service("ER");
        for (int i = 0; i < count; i++) {
            service_rec *l = fx::line("ER doc", svc);
            l->shift_start = 28;
            l->shift_end = 60;
        }
        int groups = group_same_name_lines();
        int grouped = 0;
        for (obj_rec *o = line_list; o; o = o->next) grouped += ((service_rec *)o)->group_no != 0;
        if (count < 30) {
            EXPECT_EQ(groups, 0);
            EXPECT_EQ(grouped, 0);
        } else {
            EXPECT_EQ(groups, 1);
            EXPECT_EQ(grouped, 30);
        }
        clear_schedule();
    }
}

TEST(SameNameLines, OtherTimesAreNoCopies) {
    fx::call_schedule(2025);
    service_rec *svc = fx::service("ER");
    service_rec *a = fx::line("ER doc", svc), *b = fx::line("ER doc ", svc);
    a->shift_start = b->shift_start = 28;
    a->shift_end = b->shift_end = 60;
    EXPECT_EQ(line_group_count(a, nullptr, 0), 2) << "trimmed names and times agree";
    b->shift_end = 64;
    // An end of 64 against 60 leaves the line without a copy, and a line on its own counts as 0,
    // not 1.
    EXPECT_EQ(line_group_count(a, nullptr, 0), 0);
    clear_schedule();
}

} // namespace
