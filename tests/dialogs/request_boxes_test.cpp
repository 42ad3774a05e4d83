// The request boxes driven as the user would: "Requested days off" for a
// person's requests and for the holidays ("+", the note field, the scroll
// bars, "C", "-"), the Assign box, and the Works at, Staff with and
// paging-list side boxes with the id lists they store.
#include "dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <string>

#include "fixture.h"
#include "model/holidays.h"
#include "model/requests.h"
#include "model/undo.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "panels/side_boxes.h"
#include "platform/timer.h"
#include "record_target.h"
#include "support/clock.h"
#include "rules/side_box.h"
#include "views/person_view.h"
#include "views/redraw.h"

namespace {

struct RequestBoxes : DialogTest {
    fx::call_month_set m;
    void SetUp() override {
        DialogTest::SetUp();
        m = fx::call_month();
        fx::show(m.calls);
        cur_row = m.cy;
        cursor_col = 7; // 7 January
        cursor_row = 1;
        side_box_bound = nullptr;
    }
    void TearDown() override {
        close_requests_box(TABLE_REQUESTS);
        close_requests_box(TABLE_HOLIDAYS);
        close_works_at_box();
        close_staffed_with_box();
        close_paging_list_box();
        DialogTest::TearDown();
    }
    QListWidget *list(win_rec *w, int id) { return qobject_cast<QListWidget *>(widget_of(w, id)); }
    void click(win_rec *w, int id) {
        QTest::mouseClick(widget_of(w, id), Qt::LeftButton);
        pump();
    }
    void pick(win_rec *w, int id, int row) {
        QListWidget *l = list(w, id);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
        pump();
    }
    // Whether a box beginning with the text was shown since the last clear.
    static bool shown(const char *text) {
        for (int i = 0; i < msgbox_shown_count(); i++)
            if (strncmp(msgbox_shown_text(i), text, strlen(text)) == 0) return true;
        return false;
    }
    void arrow(win_rec *w, int id, bool up, int n) {
        auto *sb = qobject_cast<QScrollBar *>(widget_of(w, id));
        for (int i = 0; i < n; i++)
            sb->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                 : QAbstractSlider::SliderSingleStepAdd);
        pump();
    }
};

TEST_F(RequestBoxes, PlusAddsOrSelectsAndTheNoteIsStoredAfterASecond) {
    test_clock clock(0); // the note's second passes only when the test says so
    show_requests_dialog();
    win_rec *w = requests_hwnd[TABLE_REQUESTS];
    ASSERT_NE(w, nullptr);
    char cap[120];
    get_window_text(w, cap, sizeof cap);
    EXPECT_STREQ(cap, "Special requests for Cy Diaz");
    click(w, 1139);
    ASSERT_EQ(count_used_slots(&m.cy->req), 1);
    EXPECT_EQ(m.cy->req.begin[0], day_number(7, 1, 2025));
    click(w, 1139); // a day-column page: the request covering the day is selected
    EXPECT_EQ(count_used_slots(&m.cy->req), 1);
    EXPECT_EQ(list(w, 1140)->count(), 1);
    QTest::keyClicks(widget_of(w, 1141), "Conference");
    pump();
    EXPECT_EQ(m.cy->req.note[0], nullptr) << "not before the second has passed";
    EXPECT_TRUE(timer_running(w, 20)) << "the note waits for its second";
    send_message(w, MSG_TIMER, 20, 0); // its second has passed
    pump();
    ASSERT_NE(m.cy->req.note[0], nullptr);
    EXPECT_STREQ(m.cy->req.note[0], "Conference");
    QTest::keyClicks(widget_of(w, 1141), "!");
    set_focus(main_hwnd); // leaving the field stores it at once
    pump();
    EXPECT_STREQ(m.cy->req.note[0], "Conference!");
}

TEST_F(RequestBoxes, AHeldArrowSpeedsUpToElevenDaysAStep) {
    int counter = 0, steps[60];
    for (int &s : steps) s = scroll_step(&counter);
    EXPECT_EQ(steps[0], 1);
    EXPECT_EQ(steps[4], 2);
    EXPECT_EQ(steps[59], 11);
    show_requests_dialog();
    win_rec *w = requests_hwnd[TABLE_REQUESTS];
    click(w, 1139);
    arrow(w, 1066, true, 3); // 1 + 1 + 1 more days
    EXPECT_EQ(m.cy->req.length[0], 4);
    arrow(w, 1067, false, 1); // the first day a day later
    EXPECT_EQ(m.cy->req.begin[0], day_number(8, 1, 2025));
}

TEST_F(RequestBoxes, TheHolidayCheckTogglesCountingAndTheLastOneAsksToReinitialize) {
    show_holidays_dialog();
    win_rec *w = requests_hwnd[TABLE_HOLIDAYS];
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(list(w, 1140)->count(), 3);
    pick(w, 1140, 0);
    ASSERT_EQ(holiday_tab.selected, 0);
    click(w, 1312);
    EXPECT_EQ(holiday_tab.kind[0], HK_NO_TALLY);
    click(w, 1312);
    EXPECT_EQ(holiday_tab.kind[0], HK_HOLIDAY);
    msgbox_clear();
    for (int i = 0; i < 3; i++) {
        pick(w, 1140, 0);
        msgbox_push_answer(ID_YES); // "Remove holiday: ..."
        if (i == 2) msgbox_push_answer(ID_NO);
        click(w, 1142);
    }
    EXPECT_EQ(count_used_slots(&holiday_tab), 0);
    EXPECT_TRUE(shown("Remove holiday:  \""));
    EXPECT_TRUE(shown("Reinitialize holidays?"));
}

TEST_F(RequestBoxes, AFullTableSaysSo) {
    for (int i = 0; i < MAX_REQUESTS; i++) add_table_slot(&m.cy->req, day_number(1, 2, 2025) + i, 0);
    msgbox_clear();
    EXPECT_EQ(add_request(TABLE_REQUESTS, 0), -1);
    EXPECT_TRUE(shown("There's no room for another request."));
}

TEST_F(RequestBoxes, AssignFromARequestAssignsRemovesAndUndoesInOneStep) {
    service_rec *vac = fx::service("Vac");
    vac->nlines = -1;
    int slot = add_table_slot(&m.cy->req, day_number(7, 1, 2025), 0);
    m.cy->req.length[slot] = 2;
    settings.assign_remove_request = 1;
    bool seen = false;
    msgbox_clear();
    while_up([&] {
        win_rec *box = active_modal_dialog();
        auto *cb = qobject_cast<QComboBox *>(widget_of(box, 1073));
        seen = cb && cb->currentText() == "Vac";
        EXPECT_TRUE(qobject_cast<QCheckBox *>(widget_of(box, 1083))->isChecked());
        QTest::mouseClick(widget_of(box, 1), Qt::LeftButton);
    });
    EXPECT_EQ(show_assign_dialog(m.cy->id | slot << 16), 1);
    EXPECT_TRUE(seen) << "the service named Vac is preselected";
    EXPECT_EQ(fx::day(m.cy, fx::jan(7)), vac->id);
    EXPECT_EQ(fx::day(m.cy, fx::jan(8)), vac->id);
    EXPECT_EQ(count_used_slots(&m.cy->req), 0) << "removed without a question";
    EXPECT_FALSE(shown("Remove special request"));
    undo_apply();
    EXPECT_EQ(fx::day(m.cy, fx::jan(7)), 0);
    EXPECT_EQ(count_used_slots(&m.cy->req), 1) << "one step takes both back";
}

TEST_F(RequestBoxes, OpenedToRepeatItAppliesAtOnceOnceAnAssignmentWasMade) {
    service_rec *vac = fx::service("Vac");
    vac->nlines = -1;
    settings.assign_remove_request = 0;
    int slot = add_table_slot(&m.cy->req, day_number(7, 1, 2025), 0);
    while_up([] { QTest::mouseClick(widget_of(active_modal_dialog(), 1), Qt::LeftButton); });
    ASSERT_EQ(show_assign_dialog(m.cy->id | slot << 16), 1);
    slot = add_table_slot(&m.cy->req, day_number(14, 1, 2025), 0);
    // Nobody clicks: the box applies the last service by itself and closes.
    while_up([] {});
    EXPECT_EQ(show_assign_dialog(m.cy->id | slot << 16, 1), 1);
    EXPECT_EQ(fx::day(m.cy, fx::jan(14)), vac->id);
    EXPECT_EQ(count_used_slots(&m.cy->req), 2) << "Remove request is off";
}

// Moving a request repaints the days that gained or lost its mark, and
// nothing while requests are not shown; a new note repaints its days.
TEST_F(RequestBoxes, AMovedRequestRepaintsOnlyTheDaysItLeftAndEntered) {
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(m.cy);
    cursor_col = 7;
    dc_rec *dc = begin_record_target(700, 500); // the calendar's boxes get a place
    show_requests_dialog();
    win_rec *w = requests_hwnd[TABLE_REQUESTS];
    ASSERT_NE(w, nullptr);
    click(w, 1139);
    arrow(w, 1066, true, 2); // 7 to 9 January
    ASSERT_EQ(m.cy->req.length[0], 3);
    struct {
        int shown, bar;
        bool up;
        int repaints;
        const char *what;
    } cases[] = {
        {1, 1067, false, 2, "a day later: the 7th lost it, the 10th got it"},
        {1, 1066, true, 1, "a day longer: the 11th got it"},
        {0, 1067, false, 0, "requests not shown: nothing"},
    };
    for (auto c : cases) {
        settings.show_requests = (uint8_t)c.shown;
        int before = redraw_requests;
        arrow(w, c.bar, c.up, 1);
        EXPECT_EQ(redraw_requests - before, c.repaints) << c.what;
    }
    EXPECT_EQ(m.cy->req.begin[0], day_number(9, 1, 2025));
    int before = redraw_requests;
    QTest::keyClicks(widget_of(w, 1141), "Exam");
    send_message(w, MSG_TIMER, 20, 0);
    pump();
    EXPECT_GE(redraw_requests - before, 1) << "a new note repaints even while requests are not shown";
    settings.show_requests = 0;
    enter_person_view(0);
    end_record_target(dc);
}

TEST_F(RequestBoxes, WorksAtStoresEmptyForEverySiteAndMinusOneForNone) {
    site_rec *north = new_obj(OBJ_SITE, "North") ? (site_rec *)found_obj : nullptr;
    site_rec *south = new_obj(OBJ_SITE, "South") ? (site_rec *)found_obj : nullptr;
    ASSERT_TRUE(north && south);
    m.cy->sites[0] = (int16_t)north->id;
    m.cy->sites[1] = 0;
    open_works_at_box(0);
    win_rec *w = works_at_hwnd;
    ASSERT_NE(w, nullptr);
    // The box edits the current row's person. A repaint after each change
    // makes the call page's line at the cursor the current row again, when
    // the page is shown, and the box then has nobody to edit: the person is
    // made current again before each step, and the box follows, as after the
    // user's click on him.
    auto on_cy = [&] {
        cur_row = m.cy;
        refresh_works_at_box();
    };
    pick(w, 1104, 0); // unmarks North, the only site
    EXPECT_EQ(m.cy->sites[0], -1);
    on_cy();
    pick(w, 1104, 0);
    on_cy();
    pick(w, 1104, 1); // both marked: every site
    EXPECT_EQ(m.cy->sites[0], 0);
    on_cy();
    click(w, 1137);
    EXPECT_EQ(m.cy->sites[0], -1);
    on_cy();
    click(w, 1139);
    EXPECT_EQ(m.cy->sites[0], 0);
}

TEST_F(RequestBoxes, StaffWithFollowsACondensedRotationAndPagingClearsOnASecondClick) {
    skill_rec *fellow = fx::skill("Fellow");
    cur_row = m.med_call;
    side_box_bound = m.med_call;
    m.med->cond = 1;
    open_staffed_with_box();
    win_rec *w = staffed_with_hwnd;
    ASSERT_NE(w, nullptr);
    pick(w, 1104, 1); // Fellow unmarked: only Attending stays
    EXPECT_EQ(m.med_call->standby[0], m.att->id);
    EXPECT_EQ(m.med_call->standby[1], 0);
    EXPECT_EQ(m.med_night->standby[0], m.att->id) << "the line with the same list follows";
    EXPECT_EQ(m.surg_call->standby[0], 0) << "another rotation is left alone";
    open_paging_list_box(m.med_call);
    win_rec *p = paging_list_hwnd;
    ASSERT_NE(p, nullptr);
    pick(p, 1104, 1);
    EXPECT_EQ(m.med_call->lops, fellow->id);
    pick(p, 1104, 1);
    EXPECT_EQ(m.med_call->lops, 0);
}

} // namespace
