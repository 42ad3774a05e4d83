// The menu of a day of one person's page on the January call schedule: the
// items of an away day, the hire, quit and leaving days (with the question
// about everyone else who has not worked for half a year), removing a
// person without assignments, and the turn-of-the-year question.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "shell/messages.h"
#include "shell/person_day_popup.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/settings.h"
#include "views/person_view.h"

namespace {

struct PersonDay : ::testing::Test {
    fx::call_month_set m{};
    pop_list l{};
    std::string dir;
    void SetUp() override {
        dir = fx::use_temp_folder("person_day");
        undo_clear();
        m = fx::call_month();
        fx::show(m.calls);
        page_col_count = table_col_count = m.calls->ndays;
        popup_mods_forced = 0;
        msgbox_test_mode(1);
        msgbox_clear();
        look_at(m.ann, 8);
    }
    void TearDown() override {
        popup_mods_forced = -1;
        enter_person_view(0); // the page forgets the person it showed
        msgbox_clear();
        undo_clear();
        undo_remove_files();
        clear_schedule();
    }
    // One person's page at a day of January.
    void look_at(staff_rec *p, int d) {
        person_view = p->id;
        cursor_row = 1;
        cursor_col = d;
        ASSERT_EQ(column_day_index(cursor_col), fx::jan(d));
    }
    bool choose(const char *prefix) {
        person_day_build(&l);
        int i = pop_find(&l, prefix);
        if (i < 0) return false;
        person_day_act(&l, pop_pick(&l, i));
        return true;
    }
    int jd(int d) { return day_number(d, 1, 2025); }
};

TEST_F(PersonDay, LastAssignmentCountsLinesAndGrantedAwayDays) {
    EXPECT_EQ(last_assignment_index(1165, m.ann, 0), fx::jan(20));
    EXPECT_EQ(last_assignment_index(1165, m.bo, 0), fx::jan(27)) << "CME on the 27th";
    staff_rec *ed = fx::person("Ed Fox", m.att->id);
    EXPECT_EQ(last_assignment_index(1165, ed, 0), 0);
    // A limit leaves out a last day that lies fewer days back than it.
    int back = today_day_number() - jd(20);
    ASSERT_GT(back, 0);
    EXPECT_EQ(last_assignment_index(1165, m.ann, back), fx::jan(20));
    EXPECT_EQ(last_assignment_index(1165, m.ann, back + 1), 0);
}

TEST_F(PersonDay, AwayDayItemsDependOnTheService) {
    service_rec *sick = fx::service("Sick leave"), *conf = fx::service("Conference");
    sick->nlines = conf->nlines = -1;
    fx::set_day(m.ann, fx::jan(8), m.vacation->id << 4 | 7);
    person_day_build(&l);
    EXPECT_GE(pop_find(&l, "Repeat assignment:"), 0);
    EXPECT_GE(pop_find(&l, "Vacation  is all day - click to select ti&mes"), 0);
    EXPECT_GE(pop_find(&l, "&Show Vacation on the schedule"), 0);
    EXPECT_EQ(pop_find(&l, "Custom color"), -1) << "Vac has no display options";
    fx::set_day(m.ann, fx::jan(8), sick->id << 4 | 7);
    person_day_build(&l);
    EXPECT_EQ(pop_find(&l, "Sick leave  =  &Will work"), -1);
    EXPECT_GE(pop_find(&l, "Custom color for who's away grid:"), 0);
    fx::set_day(m.ann, fx::jan(8), conf->id << 4 | 2);
    person_day_build(&l);
    EXPECT_GE(pop_find(&l, "Repeat as unavailable:"), 0);
    EXPECT_GE(pop_find(&l, "Conference  =  &Wants to work"), 0);
    // The Will item and the colours switch on, and off when chosen again.
    ASSERT_TRUE(choose("Conference  =  &Will work"));
    EXPECT_EQ(conf->wpon, 1);
    ASSERT_TRUE(choose("Conference  =  &Wants to work"));
    EXPECT_EQ(conf->wpon, 2);
    ASSERT_TRUE(choose("Conference  =  &Wants to work"));
    EXPECT_EQ(conf->wpon, 0);
    ASSERT_TRUE(choose("    Maroon"));
    EXPECT_EQ(conf->wagc, 3);
    person_day_build(&l);
    EXPECT_EQ(l.checks[pop_find(&l, "    Maroon")], 1);
    ASSERT_TRUE(choose("    Maroon"));
    EXPECT_EQ(conf->wagc, 0);
    // A plain day repeats availability and offers the week.
    fx::set_day(m.ann, fx::jan(8), 0);
    person_day_build(&l);
    EXPECT_GE(pop_find(&l, "Repeat availability:"), 0);
    EXPECT_EQ(pop_find(&l, "   All &week"), -1) << "the whole week is empty alike";
    EXPECT_GE(pop_find(&l, "   Every 2nd Wednesday of the mo&nth"), 0);
    EXPECT_GE(pop_find(&l, "   Every day &from "), 0);
}

TEST_F(PersonDay, HireAndQuitDays) {
    person_day_build(&l);
    EXPECT_EQ(pop_find(&l, "Reset h&ire"), -1);
    ASSERT_TRUE(choose("&Hired on this day"));
    EXPECT_EQ(m.ann->hire, jd(8));
    look_at(m.ann, 30);
    ASSERT_TRUE(choose("&Quit on this day"));
    EXPECT_EQ(m.ann->quit, jd(30));
    m.bo->hire = jd(2);
    ASSERT_TRUE(choose("Reset h&ire && quit dates"));
    EXPECT_EQ(m.ann->hire + m.ann->quit, 0);
    EXPECT_EQ(m.bo->hire, jd(2)) << "without Ctrl only the person's";
    EXPECT_EQ(msgbox_shown_count(), 0);
}

TEST_F(PersonDay, LeavingAsksAboutEveryoneElseWhoHasNotWorkedForHalfAYear) {
    m.cy->quit = jd(31); // already gone: not asked about
    person_day_build(&l);
    int i = pop_find(&l, "Mark as having left group after last assignment, ");
    ASSERT_GE(i, 0);
    msgbox_push_answer(ID_YES);
    person_day_act(&l, pop_pick(&l, i));
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(
        msgbox_shown_text(0),
        "2 other people haven't had an assignment for more than 6 monhts.\r\rMark them as having left, too?");
    EXPECT_EQ(m.ann->quit, jd(20));
    EXPECT_EQ(m.bo->quit, jd(27));
    EXPECT_EQ(m.di->quit, jd(26));
    EXPECT_EQ(m.cy->quit, jd(31));
    // No marks the person only.
    m.ann->quit = m.bo->quit = m.di->quit = 0;
    msgbox_clear();
    msgbox_push_answer(ID_NO);
    ASSERT_TRUE(choose("Mark as having left group"));
    EXPECT_EQ(m.ann->quit, jd(20));
    EXPECT_EQ(m.bo->quit + m.di->quit, 0);
}

TEST_F(PersonDay, APersonWithoutAssignmentsCanBeDeleted) {
    staff_rec *ed = fx::person("Ed Fox", m.att->id);
    int ed_id = ed->id;
    person_day_build(&l);
    EXPECT_EQ(pop_find(&l, "Delete Ann Lee"), -1);
    look_at(ed, 8);
    ASSERT_TRUE(choose("Delete Ed Fox (no assignments from 2025 on)"));
    EXPECT_EQ(find_obj(OBJ_STAFF, ed_id), nullptr);
}

TEST_F(PersonDay, CtrlAtTheTurnOfTheYearAsksToRepeatAvailability) {
    last_year = 2026;
    m.calls->jd = day_number(1, 12, 2025);
    fx::show(m.calls);
    cursor_col = 3;
    int day = column_day_index(3);
    popup_mods_forced = KEY_MOD_CTRL;
    msgbox_push_answer(ID_NO);
    ASSERT_TRUE(choose("   Ever&y "));
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Repeat 2025 availability through 2026 for all staff?");
    EXPECT_EQ(fx::day(m.ann, day + 7), 0) << "nothing else is repeated";
    // Within the year the item repeats the day as ever.
    last_year = 2025;
    msgbox_clear();
    fx::set_day(m.ann, day, 2);
    ASSERT_TRUE(choose("   Ever&y "));
    EXPECT_EQ(msgbox_shown_count(), 0);
}

} // namespace
