// The members of a linked service group for cell entries: which member an
// entry goes to, and whether a person already holds the group's shift.
#include <gtest/gtest.h>

#include <string>

#include "model/calendar.h"
#include "model/entry.h"
#include "model/undo.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "rules/day_after.h"
#include "rules/linked_members.h"
#include "schedfile/paste_setter.h"
#include "shell/settings.h"
#include "tests/fixture.h"

namespace {

// Medicine links its two lines (Med call first, Med night second).
struct Linked : testing::Test {
    fx::call_set c;
    void SetUp() override {
        c = fx::small_call(2025);
        c.med->cond = 1;
        fx::show(c.calls);
        link_service_groups();
        link_member_forced = nullptr;
        link_member_wanted = 0;
        settings.hl_match = 0;
        cur_row = c.med_call;
    }
    void TearDown() override {
        link_member_forced = nullptr;
        link_member_wanted = 0;
    }
    // Puts the cursor on the group's row in the first column; its day index.
    int cursor_on_group() {
        count_page_rows();
        page_col_count = table_col_count = cpg->cols ? cpg->cols : 31;
        cursor_row = row_of_obj(c.med_call->id);
        cursor_col = 1;
        return column_day_index(cursor_col);
    }
};

TEST_F(Linked, TheGroupIsBuiltFromTheService) {
    ASSERT_EQ(link_position(c.med_call), 1);
    ASSERT_EQ(link_position(c.med_night), 2);
    EXPECT_EQ(link_position(c.surg_call), 0);
}

TEST_F(Linked, AnEntryGoesToTheFirstEmptyMember) {
    // Day 1: Med call holds Ann, Med night nobody.
    EXPECT_EQ(find_link_member(c.med_call, 1, 1), c.med_night);
    EXPECT_EQ(link_member_found, c.med_night);
    // Both filled: no empty member, the last one seen.
    fx::set_day(c.med_night, 1, c.bo->id);
    EXPECT_EQ(find_link_member(c.med_call, 1, 1), c.med_night);
    // A value that names no person counts as empty.
    fx::set_day(c.med_night, 1, 30000);
    EXPECT_EQ(find_link_member(c.med_call, 1, 1), c.med_night);
    // A line in no group, or a group line holding nobody that day: itself.
    EXPECT_EQ(find_link_member(c.surg_call, 1, 1), c.surg_call);
    EXPECT_EQ(find_link_member(c.med_call, 2, 1), c.med_call);
    // A forced member wins.
    link_member_forced = c.surg_call;
    EXPECT_EQ(find_link_member(c.med_call, 1, 1), c.surg_call);
}

TEST_F(Linked, AFilledMemberByNumberOrWhileHighlighting) {
    fx::set_day(c.med_night, 1, c.bo->id);
    EXPECT_EQ(find_link_member(c.med_call, 1, 0), c.med_night); // none asked: the last seen
    link_member_wanted = 2;
    EXPECT_EQ(find_link_member(c.med_call, 1, 0), c.med_night);
    link_member_wanted = 0;
    settings.hl_match = 1;
    EXPECT_EQ(find_link_member(c.med_call, 1, 0), c.med_call);
}

TEST_F(Linked, HoldingTheGroupsShift) {
    fx::set_day(c.med_night, 1, c.bo->id);
    EXPECT_EQ(holds_linked_shift(c.ann->id, c.med_call, 1), 1);
    EXPECT_EQ(holds_linked_shift(c.bo->id, c.med_night, 1), 1);
    EXPECT_EQ(holds_linked_shift(c.cy->id, c.med_call, 1), 0);
    // A later member counts only in the calendar view on a group's row.
    unsigned char keep = calendar_view;
    calendar_view = 0;
    EXPECT_EQ(holds_linked_shift(c.bo->id, c.med_call, 1), 0);
    calendar_view = 1;
    EXPECT_EQ(holds_linked_shift(c.bo->id, c.med_call, 1), 1);
    cur_row = c.surg_call;
    EXPECT_EQ(holds_linked_shift(c.bo->id, c.med_call, 1), 0);
    calendar_view = keep;
}

TEST_F(Linked, EnteringAPersonWhoHoldsTheGroupsShiftChangesNothing) {
    int day = cursor_on_group();
    ASSERT_GT(cursor_row, 0);
    ASSERT_GE(day, 1);
    // Ann holds the group's second member that day; Bo its first line.
    fx::set_day(c.med_call, day, c.bo->id);
    fx::set_day(c.med_night, day, c.ann->id);
    calendar_view = 1;
    EXPECT_EQ(set_cursor_cell(c.ann->id, nullptr, 0), 0);
    EXPECT_EQ(fx::day(c.med_call, day), c.bo->id);
    calendar_view = 0;
    // Cy holds none of the group: the entry is made, the group being full
    // on its last member.
    EXPECT_EQ(set_cursor_cell(c.cy->id, nullptr, 0), 1);
    EXPECT_EQ(fx::day(c.med_call, day), c.bo->id);
    EXPECT_EQ(fx::day(c.med_night, day), c.cy->id);
}

// The group is one row: an entry fills its next free member and leaves the
// first line's person; a clearing empties the first line, and once that is
// empty the first member that holds someone; one undo takes an entry back.
TEST_F(Linked, TheGroupsRowFillsAndClearsItsMembersInTurn) {
    std::string dir = fx::use_temp_folder("linked_entry");
    int day = cursor_on_group();
    ASSERT_GT(cursor_row, 0);
    fx::set_day(c.med_call, day, 0);
    fx::set_day(c.med_night, day, 0);
    undo_enabled = 1;
    EXPECT_EQ(set_cursor_cell(c.ann->id, nullptr, 0), 1);
    EXPECT_EQ(fx::day(c.med_call, day), c.ann->id) << "an empty group fills from its first line";
    EXPECT_EQ(set_cursor_cell(c.bo->id, nullptr, 0), 1);
    EXPECT_EQ(fx::day(c.med_call, day), c.ann->id);
    EXPECT_EQ(fx::day(c.med_night, day), c.bo->id) << "the next free member";
    undo_apply();
    EXPECT_EQ(fx::day(c.med_night, day), 0) << "one undo takes the entry back";
    EXPECT_EQ(fx::day(c.med_call, day), c.ann->id);
    fx::set_day(c.med_night, day, c.bo->id);
    EXPECT_EQ(set_cursor_cell(0, nullptr, 0), 1);
    EXPECT_EQ(fx::day(c.med_call, day), 0) << "a clearing empties the first line first";
    EXPECT_EQ(fx::day(c.med_night, day), c.bo->id);
    EXPECT_EQ(set_cursor_cell(0, nullptr, 0), 1);
    EXPECT_EQ(fx::day(c.med_night, day), 0) << "then the member that holds someone";
}

// Typing a person's name into the group's row, as a user does, fills the
// next free member once the first line holds someone: the first line's
// person stays.
TEST_F(Linked, ATypedNameFillsTheNextFreeMember) {
    std::string dir = fx::use_temp_folder("linked_typed");
    int day = cursor_on_group();
    ASSERT_GT(cursor_row, 0);
    uint8_t fill = settings.autofill_on;
    settings.autofill_on = 0;
    fx::set_day(c.med_call, day, c.ann->id);
    fx::set_day(c.med_night, day, 0);
    undo_enabled = 1;
    EXPECT_EQ(enter_typed_text(c.bo->name, 0), 1);
    EXPECT_EQ(fx::day(c.med_call, day), c.ann->id) << "the first line's person stays";
    EXPECT_EQ(fx::day(c.med_night, day), c.bo->id) << "the next free member";
    settings.autofill_on = fill;
}

} // namespace

namespace {

// The cursor on the group's row on the first day.
struct Unassign : Linked {
    int day = 0;
    std::string dir;
    void SetUp() override {
        Linked::SetUp();
        dir = fx::use_temp_folder("unassign");
        day = cursor_on_group();
        undo_enabled = 1;
    }
};

TEST_F(Unassign, TheLaterMembersMoveUpAndOneUndoPutsThemBack) {
    ASSERT_GT(cursor_row, 0);
    ASSERT_GE(day, 1);
    fx::set_day(c.med_call, day, c.ann->id);
    fx::set_day(c.med_night, day, c.bo->id);
    fx::set_day(c.med_call, day + 1, c.ann->id); // another day stays
    unsigned char count = change_count;
    EXPECT_EQ(unassign_linked(c.ann->id), c.ann->id);
    EXPECT_EQ(fx::day(c.med_call, day), c.bo->id) << "the group fills from its first member";
    EXPECT_EQ(fx::day(c.med_night, day), 0);
    EXPECT_EQ(fx::day(c.med_call, day + 1), c.ann->id);
    EXPECT_GT(change_count, count);
    undo_apply();
    EXPECT_EQ(fx::day(c.med_call, day), c.ann->id);
    EXPECT_EQ(fx::day(c.med_night, day), c.bo->id);
    // The last member's person leaves a gap behind no one.
    EXPECT_EQ(unassign_linked(c.bo->id), c.bo->id);
    EXPECT_EQ(fx::day(c.med_call, day), c.ann->id);
    EXPECT_EQ(fx::day(c.med_night, day), 0);
}

TEST_F(Unassign, NothingChangesOffTheGroup) {
    ASSERT_GT(cursor_row, 0);
    fx::set_day(c.med_call, day, c.ann->id);
    fx::set_day(c.surg_call, day, c.cy->id);
    unsigned char count = change_count;
    EXPECT_EQ(unassign_linked(c.bo->id), 0) << "a person no member holds";
    EXPECT_EQ(unassign_linked(0), 0);
    cursor_row = row_of_obj(c.surg_call->id);
    EXPECT_EQ(unassign_linked(c.cy->id), 0) << "a line in no group";
    EXPECT_EQ(fx::day(c.surg_call, day), c.cy->id);
    EXPECT_EQ(fx::day(c.med_call, day), c.ann->id);
    EXPECT_EQ(change_count, count);
}

} // namespace
