// The day-after rules box driven with the mouse: a click on a line's day
// toggles it in the cursor row's line's list, and the should-not list's
// links follow (the day-links timer repaints); Shift toggles the day on
// every row.
#include "dialog_fixture.h"

#include <QImage>
#include <QListWidget>
#include <QTest>

#include <string>

#include "fixture.h"
#include "model/row_list.h"
#include "rules/dar_box.h"
#include "rules/day_after.h"
#include "rules/rule_fixture.h"
#include "shell/timers.h"
#include "shell/toolbox_mgr.h"

namespace {

struct DarBox : DialogTest {
    fx::call_set c;
    void SetUp() override {
        DialogTest::SetUp();
        c = fx::small_call();
        c.med->call_type = c.surg->call_type = 1;
        fx::show(c.calls);
        build_row_list(page_rows, PAGE_CALL);
        cur_row = c.med_call;
        dar_mode = 0;
    }
    void TearDown() override {
        close_dar_dialog();
        DialogTest::TearDown();
    }
    QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(dar_hwnd, DAR_LIST)); }
    void click(int row, int day, Qt::KeyboardModifiers mods = {}) {
        QListWidget *l = list();
        QRect r = l->visualItemRect(l->item(row));
        int cols = dar_mode ? 8 : 7;
        QPoint at(r.right() - (cols - day) * DAR_COL_WIDTH + DAR_COL_WIDTH / 2, r.center().y());
        QCursor::setPos(l->viewport()->mapToGlobal(at));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, mods, at);
        pump();
    }
    // The pending day-links timer fires now, having waited ms.
    void fire_links_timer(int ms) {
        ASSERT_EQ(tracked_timer, TIMER_DAY_LINKS);
        EXPECT_EQ(tracked_period, ms);
        timer_stop();
        run_timer(TIMER_DAY_LINKS);
    }
    std::string text(int id) {
        char buf[200];
        if (id == 0)
            get_window_text(dar_hwnd, buf, sizeof buf);
        else
            get_dlg_item_text(dar_hwnd, id, buf, sizeof buf);
        return buf;
    }
};

TEST_F(DarBox, AClickTogglesADayAndTheLinksFollow) {
    toggle_tool_box(tool_box_index("DAR"));
    ASSERT_NE(dar_hwnd, nullptr);
    EXPECT_EQ(text(0), "Rules for Med call");
    EXPECT_EQ(text(DAR_TEXT), "Days/shifts a person should not work when on Med call...");
    ASSERT_EQ(list()->count(), 3);
    click(1, 1); // Med night the day after
    EXPECT_EQ(c.med_call->day_after.daid[0], c.med_night->id);
    EXPECT_EQ(c.med_call->day_after.dadz[0], 1 << 1);
    int mon = 40;
    fx::set_day(c.med_call, mon, c.ann->id);
    EXPECT_GT(check_day_after(c.ann->id, c.med_night, mon + 1), 0);
    fire_links_timer(1000);
    click(1, 1); // off again: the entry goes
    EXPECT_EQ(c.med_call->day_after.daid[0], 0);
    fire_links_timer(1000);
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, mon + 1), 0);
    click(0, 0); // the line's own row on the day itself sets nothing
    EXPECT_EQ(c.med_call->day_after.daid[0], 0);
    click(2, 2, Qt::ShiftModifier); // two days later, every row
    EXPECT_EQ(c.med_call->day_after.dadz[0], 1 << 2);
    EXPECT_EQ(c.med_call->day_after.dadz[1], 1 << 2);
    EXPECT_EQ(c.med_call->day_after.dadz[2], 1 << 2);
}

// A day's mark is drawn in the column that a click on it toggles: the
// day set is an "X" there, the next day a grey "-", both under the pointer
// that clicks them (not after the line's name).
TEST_F(DarBox, EachDaysMarkStandsWhereAClickTogglesIt) {
    show_dar_dialog();
    ASSERT_NE(dar_hwnd, nullptr);
    click(1, 1); // Med night the day after
    ASSERT_EQ(c.med_call->day_after.dadz[0], 1 << 1);
    QListWidget *l = list();
    QImage shot = l->viewport()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    QRect row = l->visualItemRect(l->item(1));
    // Pixels darker than the given grey inside a day's column of the row.
    auto ink = [&](int day, int darker_than) {
        int left = row.right() - (7 - day) * DAR_COL_WIDTH, n = 0;
        for (int x = left + 1; x < left + DAR_COL_WIDTH - 1; x++)
            for (int y = row.top(); y <= row.bottom(); y++)
                if (qGray(shot.pixel(x, y)) < darker_than) n++;
        return n;
    };
    EXPECT_GT(ink(1, 64), 0) << "no X in the column of the day after";
    EXPECT_EQ(ink(2, 64), 0) << "the day two after is not set";
    EXPECT_GT(ink(2, 220), 0) << "no mark in the column of the day two after";
}

TEST_F(DarBox, ARunOfClicksSharesOneTimerAndTheLinksAreNeverReadStale) {
    show_dar_dialog();
    int mon = 40;
    fx::set_day(c.med_call, mon, c.ann->id);
    click(1, 1);
    click(2, 1); // restarts the one pending timer
    ASSERT_EQ(tracked_timer, TIMER_DAY_LINKS);
    // Another deferred action takes the timer's place: the links are read
    // fresh all the same.
    timer_start(TIMER_TIP, 800);
    EXPECT_GT(check_day_after(c.ann->id, c.med_night, mon + 1), 0);
    EXPECT_GT(check_day_after(c.ann->id, c.surg_call, mon + 1), 0);
    timer_stop();
    // No main window to time it: the change takes effect at once.
    win_rec *main = main_hwnd;
    main_hwnd = nullptr;
    clear_day_after_lists(c.med_call);
    main_hwnd = main;
    EXPECT_EQ(tracked_timer, 0);
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, mon + 1), 0);
}

TEST_F(DarBox, ShouldWorkModeAndByWeek) {
    show_dar_dialog();
    QTest::mouseClick(widget_of(dar_hwnd, DAR_ON), Qt::LeftButton);
    pump();
    EXPECT_EQ(dar_mode, 1);
    EXPECT_EQ(text(DAR_TEXT), "Days/shifts a person should work when on Med call...");
    click(2, 7); // Surg call a week later (the should list has day 7)
    EXPECT_EQ(c.med_call->day_after.daoi[0], c.surg_call->id);
    EXPECT_EQ(c.med_call->day_after.daon[0], 1 << 7);
    button_click(get_item(dar_hwnd, DAR_BY_WEEK));
    pump();
    EXPECT_EQ(c.med_call->day_after.dawk, 1);
    fire_links_timer(100);
    // In the person view, where the rows are no lines, the box is idle.
    person_view = 1;
    dar_refresh();
    EXPECT_EQ(text(0), "Day-after rules");
    EXPECT_EQ(list()->count(), 0);
    person_view = 0;
}

TEST_F(DarBox, CtrlClickOpensTheAddOnRuleAndOnlySetsTheDay) {
    show_dar_dialog();
    day_after_rec &da = c.med_call->day_after;
    // An add-on rule for Surg call three days later.
    da.addon_line[0] = (int16_t)c.surg_call->unid;
    da.addon_rule[0] = 7;
    da.daor[0] = 1 << 3;
    da.addon_flags[0] = 0;
    EXPECT_EQ(edit_day_after_rule(c.med_call, c.surg_call, 1 << 3, 0), 7);
    click(2, 3, Qt::ControlModifier);
    EXPECT_EQ(da.daid[0], c.surg_call->id);
    EXPECT_EQ(da.dadz[0], 1 << 3);
    click(2, 3, Qt::ControlModifier); // set stays set
    EXPECT_EQ(da.dadz[0], 1 << 3);
    // Without a rule for the day the Rule Writer makes a new Add-on rule,
    // recorded in the next free entry.
    click(2, 4, Qt::ControlModifier);
    EXPECT_EQ(da.dadz[0], 1 << 3 | 1 << 4);
    EXPECT_EQ(da.addon_line[1], (int16_t)c.surg_call->unid);
    int made = da.addon_rule[1];
    ASSERT_NE(find_obj(OBJ_RULE, made), nullptr);
    EXPECT_EQ(find_obj(OBJ_RULE, made)->kind_field, RT_ADDON);
    EXPECT_EQ(edit_day_after_rule(c.med_call, c.surg_call, 1 << 4, 0), made);
    int other = edit_day_after_rule(c.med_call, c.surg_call, 1 << 3, 1); // the other mode's
    EXPECT_GT(other, 0);
    EXPECT_NE(other, 7);
    EXPECT_NE(other, made);
    msgbox_push_answer(ID_YES); // "Clear the rule and its add-on rule?"
    // A plain click still clears.
    click(2, 4);
    EXPECT_EQ(da.dadz[0], 1 << 3);
}

TEST_F(DarBox, CtrlAltClickClearsAllFourLists) {
    show_dar_dialog();
    day_after_rec &da = c.med_call->day_after;
    click(1, 1);
    click(2, 2);
    dar_mode = 1;
    dar_refresh();
    click(2, 7);
    ASSERT_EQ(da.daoi[0], c.surg_call->id);
    int mon = 40;
    fx::set_day(c.med_call, mon, c.ann->id);
    fire_links_timer(1000);
    ASSERT_GT(check_day_after(c.ann->id, c.med_night, mon + 1), 0);
    click(1, 5, Qt::ControlModifier | Qt::AltModifier);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(da.daid[k], 0);
        EXPECT_EQ(da.dadz[k], 0);
        EXPECT_EQ(da.daoi[k], 0);
        EXPECT_EQ(da.daon[k], 0);
    }
    fire_links_timer(1000);
    EXPECT_EQ(check_day_after(c.ann->id, c.med_night, mon + 1), 0); // the links went too
}

TEST_F(DarBox, ALinkedGroupSharesOneShouldNotList) {
    c.med->cond = 1; // Medicine's two lines are filled as one group
    link_service_groups();
    ASSERT_EQ(link_position(c.med_call), 1);
    ASSERT_EQ(link_position(c.med_night), 2);
    show_dar_dialog();
    // The group is one row of the page: Surg call is the list's second row.
    ASSERT_EQ(list()->count(), 2);
    click(0, 1); // the line itself the day after: the whole group
    const day_after_rec &a = c.med_call->day_after, &b = c.med_night->day_after;
    EXPECT_EQ(a.daid[0], c.med_call->id);
    EXPECT_EQ(a.daid[1], c.med_night->id);
    EXPECT_EQ(a.dadz[0], 1 << 1);
    EXPECT_EQ(a.dadz[1], 1 << 1);
    EXPECT_EQ(a.daid[2], 0);
    click(1, 2); // Surg call two days later
    EXPECT_EQ(a.daid[2], c.surg_call->id);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(b.daid[k], a.daid[k]) << k;
        EXPECT_EQ(b.dadz[k], a.dadz[k]) << k;
    }
    // A member named without the line's own bits goes from the list.
    click(0, 1); // the line's own day off: the group's entries go
    EXPECT_EQ(a.daid[0], c.surg_call->id);
    EXPECT_EQ(a.daid[1], 0);
    EXPECT_EQ(b.daid[0], c.surg_call->id);
    // The should list is the line's own.
    dar_mode = 1;
    dar_refresh();
    click(1, 3);
    EXPECT_EQ(a.daoi[0], c.surg_call->id);
    EXPECT_EQ(b.daoi[0], 0);
}

// An Add-on rule as the Rule Writer makes one: with its first node.
int addon_rule(const char *name) {
    rule_rec *r = rx::rule(name, RT_ADDON);
    rx::op(r, OP_NOP);
    return r->id;
}

// An add-on entry on the cursor line's list for (who, bit, flag).
void add_entry(day_after_rec &da, int k, int who, int rule, int bit, int flag = 0) {
    da.addon_line[k] = (int16_t)who;
    da.addon_rule[k] = (int16_t)rule;
    da.daor[k] = (uint8_t)bit;
    da.addon_flags[k] = (uint8_t)flag;
}

TEST_F(DarBox, ClearingADayWithAnAddOnRuleAsksFirst) {
    show_dar_dialog();
    day_after_rec &da = c.med_call->day_after;
    int id = addon_rule("Weekdays only");
    click(2, 3); // Surg call three days later
    add_entry(da, 0, (int16_t)c.surg_call->unid, id, 1 << 3);
    struct {
        int answer, day_left, rule_left;
    } cases[] = {
        {ID_NO, 1, 1},     // no: nothing changes
        {ID_CANCEL, 1, 1}, // cancel: nothing changes
        {ID_YES, 0, 0},    // yes: the day, the entry and the rule go
    };
    for (auto &x : cases) {
        msgbox_clear();
        msgbox_push_answer(x.answer);
        click(2, 3);
        ASSERT_EQ(msgbox_shown_count(), 1) << x.answer;
        EXPECT_STREQ(msgbox_shown_text(0), "Clear the rule and its add-on rule?");
        EXPECT_EQ(da.daid[0] == c.surg_call->id && (da.dadz[0] & 1 << 3), x.day_left) << x.answer;
        EXPECT_EQ(find_obj(OBJ_RULE, id) != nullptr, x.rule_left) << x.answer;
        EXPECT_EQ(da.addon_line[0] != 0, x.rule_left) << x.answer;
    }
    // A day without a rule clears unasked.
    msgbox_clear();
    click(1, 2);
    click(1, 2);
    EXPECT_EQ(msgbox_shown_count(), 0);
    EXPECT_EQ(da.daid[0], 0);
}

TEST_F(DarBox, AnAnyLineRuleOtherLinesUseStaysWhenOneDayGoes) {
    show_dar_dialog();
    day_after_rec &da = c.med_call->day_after;
    int id = addon_rule("Any line");
    click(1, 2);
    click(2, 2);
    add_entry(da, 0, -1, id, 1 << 2);
    EXPECT_EQ(any_line_entry_shared(c.med_call, (int16_t)c.surg_call->unid, 1 << 2, 0), 1);
    EXPECT_EQ(any_line_entry_shared(c.med_call, (int16_t)c.surg_call->unid, 1 << 4, 0), 255);
    EXPECT_EQ(any_line_entry_shared(nullptr, 1, 1 << 2, 0), -1);
    msgbox_clear();
    click(2, 2); // Med night still has the day: no question, the rule stays
    EXPECT_EQ(msgbox_shown_count(), 0);
    EXPECT_EQ(da.daid[1], 0);
    EXPECT_EQ(da.addon_line[0], -1);
    EXPECT_EQ(any_line_entry_shared(c.med_call, (int16_t)c.med_night->unid, 1 << 2, 0), 0);
    // The last user: the entry becomes its own, then goes with its rule.
    msgbox_push_answer(ID_YES);
    click(1, 2);
    EXPECT_EQ(msgbox_shown_count(), 1);
    EXPECT_EQ(da.daid[0], 0);
    EXPECT_EQ(da.addon_line[0], 0);
    EXPECT_EQ(find_obj(OBJ_RULE, id), nullptr);
}

TEST_F(DarBox, RemovingAnAddOnRuleMovesTheLaterEntriesUp) {
    day_after_rec &da = c.med_call->day_after;
    int a = addon_rule("First"), b = addon_rule("Second");
    add_entry(da, 0, (int16_t)c.med_night->unid, a, 1 << 1);
    add_entry(da, 1, (int16_t)c.med_night->unid, b, 1 << 1, 1);
    EXPECT_EQ(remove_day_after_rule(c.med_call, (int16_t)c.surg_call->unid, 1 << 1, 0), 0); // none
    EXPECT_EQ(remove_day_after_rule(c.med_call, (int16_t)c.med_night->unid, 1 << 1, 0), a);
    EXPECT_EQ(find_obj(OBJ_RULE, a), nullptr);
    EXPECT_EQ(da.addon_rule[0], b);
    EXPECT_EQ(da.addon_flags[0], 1);
    EXPECT_EQ(da.addon_line[1], 0);
}

TEST_F(DarBox, ShiftClickCancelStopsTheOtherRows) {
    show_dar_dialog();
    day_after_rec &da = c.med_call->day_after;
    int id = addon_rule("Ruled");
    click(1, 1, Qt::ShiftModifier); // every row the day after
    add_entry(da, 0, (int16_t)c.med_night->unid, id, 1 << 1);
    msgbox_clear();
    msgbox_push_answer(ID_CANCEL);
    click(1, 1, Qt::ShiftModifier);
    // Med call's own row cleared before the question; Surg call kept its day.
    EXPECT_EQ(msgbox_shown_count(), 1);
    EXPECT_EQ(da.daid[0], c.med_night->id);
    EXPECT_EQ(da.daid[1], c.surg_call->id);
    EXPECT_NE(find_obj(OBJ_RULE, id), nullptr);
}

TEST_F(DarBox, TheApplyToAllShiftsButtonSwitchesTheLastEditedEntry) {
    day_after_rec &da = c.med_call->day_after;
    int id = addon_rule("Ruled");
    add_entry(da, 0, (int16_t)c.surg_call->unid, id, 1 << 3);
    ASSERT_EQ(edit_day_after_rule(c.med_call, c.surg_call, 1 << 3, 0), id);
    EXPECT_EQ(toggle_any_line_rule(), -1);
    EXPECT_EQ(find_day_after_rule(c.med_call, c.med_night, 1 << 3, 0), id); // any line now
    EXPECT_EQ(toggle_any_line_rule(), (int16_t)c.surg_call->unid);
    EXPECT_EQ(find_day_after_rule(c.med_call, c.med_night, 1 << 3, 0), 0);
    // The other line gone: nothing switches.
    c.surg_call->unid = 31999;
    EXPECT_EQ(toggle_any_line_rule(), 0);
}

} // namespace
