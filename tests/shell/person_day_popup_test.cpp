// The menu of a day of one person's page on the January call schedule: the
// items of an away day, the hire, quit and leaving days (with the question
// about everyone else who has not worked for half a year), removing a
// person without assignments, and the turn-of-the-year question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/row_list.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "shell/cell_popup.h"
#include "shell/messages.h"
#include "shell/person_day_popup.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/pref_flags_popup.h"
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
    // Builds a menu and chooses its first item beginning with prefix.
    bool choose_in(int (*build)(pop_list *), void (*act)(pop_list *, int), const char *prefix) {
        build(&l);
        int i = pop_find(&l, prefix);
        if (i < 0) return false;
        act(&l, pop_pick(&l, i));
        return true;
    }
    bool choose(const char *prefix) { return choose_in(person_day_build, person_day_act, prefix); }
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
    // The call lines weigh their weekend days: the menu ends in the tally-weight item.
    EXPECT_EQ(pop_find(&l, "&Tally-weight adjustment..."), l.n - 1);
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

TEST_F(PersonDay, APendingRequestOffersItsDecisions) {
    struct {
        int code;
        bool grant, request, deny, clear;
    } cases[] = {
        {8, true, false, true, true}, // requested: grant or deny it
        {9, true, true, false, true}, // denied: grant it, or ask again
        {7, false, true, true, true}, // granted: take it back to a request, or deny
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.code);
        for (int d = 8; d <= 10; d++) fx::set_day(m.ann, fx::jan(d), m.vacation->id << 4 | c.code);
        person_day_build(&l);
        EXPECT_GE(pop_find(&l, "Vacation, 1/8 to 1/10"), 0) << "the run of the same value";
        EXPECT_EQ(pop_find(&l, "   &Grant") >= 0, c.grant);
        EXPECT_EQ(pop_find(&l, "   &Request") >= 0, c.request);
        EXPECT_EQ(pop_find(&l, "   &Deny") >= 0, c.deny);
        EXPECT_EQ(pop_find(&l, "   &Clear") >= 0, c.clear);
    }
    // Granting the requested run makes every day of it the away service.
    for (int d = 8; d <= 10; d++) fx::set_day(m.ann, fx::jan(d), m.vacation->id << 4 | 8);
    ASSERT_TRUE(choose("   &Grant"));
    for (int d = 8; d <= 10; d++) EXPECT_EQ(fx::day(m.ann, fx::jan(d)), m.vacation->id << 4 | 7) << d;
    // A plain day offers no decisions.
    look_at(m.ann, 14);
    fx::set_day(m.ann, fx::jan(14), 0);
    person_day_build(&l);
    EXPECT_EQ(pop_find(&l, "   &Grant"), -1);
    EXPECT_EQ(pop_find(&l, "   &Deny"), -1);
}

// The call page's row of an away service's slot, 0 none.
int slot_row_of(const service_rec *svc) {
    count_page_rows();
    for (int r = 1, n = page_row_count; r <= n; r++) {
        select_row(r);
        if (cur_row && ((service_rec *)cur_row)->parent == svc->id) return r;
    }
    return 0;
}

// "Show ... on the schedule" on a day of Bo's vacation gives Vacation its
// slot row on the call page, with Bo in it on his days; the slot row's
// own menu takes the row away again, and what the slot held with it.
TEST_F(PersonDay, ShowingAnAwayServiceGivesItsSlotRowAndItsMenuTakesItAway) {
    look_at(m.bo, 14);
    ASSERT_TRUE(choose("&Show Vacation on the schedule"));
    EXPECT_EQ(m.vacation->vons, 1);
    person_day_build(&l);
    EXPECT_EQ(l.checks[pop_find(&l, "&Show Vacation on the schedule")], 1);
    person_view = 0;
    fx::show(m.calls);
    int r = slot_row_of(m.vacation);
    ASSERT_GT(r, 0) << "no slot row";
    EXPECT_EQ(r, page_row_count) << "after the lines of the call services";
    EXPECT_STREQ(cur_row->name, "Vacation");
    service_rec *slot = (service_rec *)cur_row;
    refresh_slot_row(slot, r);
    for (int d = 12; d <= 16; d++)
        EXPECT_EQ(fx::day(slot, fx::jan(d)), d >= 13 && d <= 15 ? m.bo->id : 0) << d;
    EXPECT_EQ(slot_row_of(m.cme), 0) << "CME is not shown";
    // The slot row's heading menu.
    cursor_row = r;
    cursor_col = 0;
    rm_pop_build(&l);
    int i = pop_find(&l, "Show Vacation &on the schedule");
    ASSERT_GE(i, 0);
    EXPECT_EQ(l.checks[i], 1);
    rm_pop_act(&l, pop_pick(&l, i));
    EXPECT_EQ(m.vacation->vons, 0);
    EXPECT_EQ(slot_row_of(m.vacation), 0);
    EXPECT_EQ(fx::day(slot, fx::jan(14)), 0) << "a hidden slot keeps no person";
    EXPECT_GE(cursor_row, 1);
    EXPECT_LE(cursor_row, page_row_count) << "the cursor is pulled back into the rows";
}

// The new-request flags of one person's page: a run of three flagged days
// around the cursor day, one more on the page, another person's on the page
// and one in February.
struct RequestFlags : PersonDay {
    void SetUp() override {
        PersonDay::SetUp();
        for (int d : {7, 8, 9, 20}) ASSERT_EQ(set_request_flag(m.ann, fx::jan(d)), 1);
        set_request_flag(m.bo, fx::jan(3));
        set_request_flag(m.bo, fx::jan(40));
        look_at(m.ann, 8);
        request_flag_pending = 1;
    }
    void TearDown() override {
        free_request_flags();
        request_flag_pending = 0;
        PersonDay::TearDown();
    }
    bool pick(const char *prefix) { return choose_in(pref_flags_build, pref_flags_act, prefix); }
    int flags(staff_rec *p) { return count_request_flags(p, 1, DAY_LAST_INDEX); }
};

TEST_F(RequestFlags, TheMenuNamesTheRunThePageAndEveryone) {
    pref_flags_build(&l);
    std::vector<std::string> want = {
        "Clear preference-change fla&g",          "Clear 3 flag&s - 1/7 to 1/9",
        "Clear &all 4 January flags for Ann Lee", "",
        "Clear all January flags for &everyone",  "Clear entire &year for everyone"};
    ASSERT_EQ(l.n, (int)want.size());
    for (int i = 0; i < l.n; i++) EXPECT_EQ(l.items[i], want[i]) << i;
    // Without the other flags the menu shrinks to the person's own page.
    free_request_flags();
    set_request_flag(m.ann, fx::jan(8));
    pref_flags_build(&l);
    ASSERT_EQ(l.n, 2);
    EXPECT_STREQ(l.items[1], "Clear &all 1 January flags for Ann Lee");
}

TEST_F(RequestFlags, EachItemClearsWhatItNames) {
    ASSERT_TRUE(pick("Clear preference-change fla&g"));
    EXPECT_EQ(request_flag_at(m.ann, fx::jan(8)), 0);
    EXPECT_EQ(flags(m.ann), 3);
    look_at(m.ann, 9);
    EXPECT_FALSE(pick("Clear 1 flag")) << "a run of one day has no run item";
    set_request_flag(m.ann, fx::jan(8));
    ASSERT_TRUE(pick("Clear 3 flag&s"));
    EXPECT_EQ(flags(m.ann), 1) << "the 20th stays";
    ASSERT_TRUE(pick("Clear &all 1 "));
    EXPECT_EQ(flags(m.ann), 0);
    EXPECT_EQ(flags(m.bo), 2) << "the others keep theirs";
    // Everyone's on the page: February's flag stays, so the arrays stay too.
    set_request_flag(m.ann, fx::jan(9));
    ASSERT_TRUE(pick("Clear all January flags for &everyone"));
    EXPECT_EQ(flags(m.ann) + flags(m.bo), 1);
    EXPECT_EQ(request_flag_at(m.bo, fx::jan(40)), 1);
    ASSERT_NE(m.ann->request_flags, nullptr);
    set_request_flag(m.ann, fx::jan(9));
    ASSERT_TRUE(pick("Clear entire &year for everyone"));
    EXPECT_EQ(m.ann->request_flags, nullptr);
    EXPECT_EQ(m.bo->request_flags, nullptr);
}

} // namespace
