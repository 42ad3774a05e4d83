// The prerequisites box driven with the mouse and its spinner: days spun
// onto a service make it a prerequisite, Ctrl-clicking another service
// makes an "or" group, "del" removes the group.
#include "dialog_fixture.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <string>

#include "fixture.h"
#include "rules/pq_box.h"
#include "rules/prereq.h"
#include "rules/side_box.h"
#include "shell/keyboard_hook.h"
#include "shell/toolbox_mgr.h"
#include "support/clock.h"

namespace {

struct PqBox : DialogTest {
    fx::block_set b;
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        settings.skill_level = 0;
        settings.prereq_check_on = 0;
        side_box_bound = b.icu;
    }
    void TearDown() override {
        close_pq();
        side_box_bound = nullptr;
        DialogTest::TearDown();
    }
    QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(pq_hwnd, PQ_LIST)); }
    std::string entries() {
        std::string out;
        for (int i = 0; i < list()->count(); i++) out += (i ? "," : "") + list()->item(i)->text().toStdString();
        return out;
    }
    void click(int row, Qt::KeyboardModifiers mods = {}) {
        QListWidget *l = list();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, mods, l->visualItemRect(l->item(row)).center());
        pump();
    }
    void spin(int steps) {
        auto *sb = qobject_cast<QScrollBar *>(widget_of(pq_hwnd, PQ_SPIN));
        for (int i = 0; i < (steps < 0 ? -steps : steps); i++)
            sb->triggerAction(steps > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        pump();
    }
    std::string text(int id) {
        char buf[100];
        if (id == 0)
            get_window_text(pq_hwnd, buf, sizeof buf);
        else
            get_dlg_item_text(pq_hwnd, id, buf, sizeof buf);
        return buf;
    }
};

// The spinner and "or.." stand beside the selected row, over the list at
// the row's right end, and follow the selection to another row.
TEST_F(PqBox, TheSpinnerAndOrStandBesideTheSelectedRow) {
    show_pq();
    ASSERT_NE(pq_hwnd, nullptr);
    QListWidget *l = list();
    QRect inside(l->mapToGlobal(QPoint(0, 0)), l->size());
    for (int row : {1, 0}) {
        click(row);
        QRect r = l->visualItemRect(l->item(row));
        int mid = l->viewport()->mapToGlobal(r.center()).y();
        for (int id : {PQ_SPIN, PQ_OR}) {
            QWidget *c = widget_of(pq_hwnd, id);
            QRect at(c->mapToGlobal(QPoint(0, 0)), c->size());
            EXPECT_LE(std::abs(at.center().y() - mid), 1) << id << ": beside row " << row;
            EXPECT_TRUE(at.left() >= inside.left() && at.right() <= inside.right())
                << id << ": within the list";
        }
    }
}

TEST_F(PqBox, SpinningMakesAPrerequisiteAndCtrlMakesAnOrGroup) {
    toggle_tool_box(tool_box_index("PQ"));
    ASSERT_NE(pq_hwnd, nullptr);
    EXPECT_EQ(text(0), "ICU Prerequisites");
    EXPECT_EQ(entries(), "Wards,Clinic");
    click(0); // Wards
    spin(3);
    EXPECT_EQ(b.icu->pq[0][0], b.wards->id);
    EXPECT_EQ(b.icu->pq[0][1], 3);
    EXPECT_EQ(settings.prereq_check_on, 1); // the first prerequisite shows the marks
    EXPECT_EQ(text(PQ_OR), "or..");
    click(1, Qt::ControlModifier); // Clinic as the alternative of Wards
    EXPECT_EQ(b.icu->pq[0][1], -1);
    EXPECT_EQ(b.icu->pq[1][0], b.clinic->id);
    EXPECT_EQ(b.icu->pq[1][1], 3);
    EXPECT_EQ(entries(), "Wards,Clinic,Wards or Clinic");
    EXPECT_EQ(list()->currentRow(), 2); // the group's row
    EXPECT_EQ(text(PQ_OR), "del");
    spin(2); // the group's days
    EXPECT_EQ(b.icu->pq[1][1], 5);
    QTest::mouseClick(widget_of(pq_hwnd, PQ_OR), Qt::LeftButton);
    pump();
    EXPECT_EQ(b.icu->pq[0][0], 0);
    EXPECT_EQ(entries(), "Wards,Clinic");
}

TEST_F(PqBox, TypedDigitsSetTheDays) {
    test_clock clock(0); // the typing pause passes when the test says so
    show_pq();
    click(0); // Wards
    struct {
        int digit, days;
    } typed[] = {
        {1, 1}, {4, 14}, // within a second: appended
        {7, 147},        // 14 is at most 19: appended once more
        {2, 2},          // 147 is above 19: starts again
    };
    for (auto &t : typed) {
        EXPECT_EQ(pq_type_digit(t.digit), 1);
        EXPECT_EQ(b.icu->pq[0][0], b.wards->id);
        EXPECT_EQ(b.icu->pq[0][1], t.days) << t.digit;
    }
    clock.advance(1200); // a second later a digit starts a new value
    pump();
    pq_type_digit(5);
    EXPECT_EQ(b.icu->pq[0][1], 5);
    clock.advance(1200);
    pump();
    pq_type_digit(0); // 0 days: no prerequisite any more
    EXPECT_EQ(b.icu->pq[0][0], 0);
    // Through the keyboard hook, while the box is active.
    set_active_window(pq_hwnd);
    pump();
    if (get_active_window() == pq_hwnd) {
        EXPECT_EQ(keyboard_hook(0, '3', 0), 1);
        EXPECT_EQ(b.icu->pq[0][1], 3);
        EXPECT_EQ(keyboard_hook(0, 'A', 0), 0); // not a digit: passes
    }
    // Without a selected row a digit is not taken.
    close_pq();
    show_pq();
    EXPECT_EQ(pq_type_digit(4), 0);
}

TEST_F(PqBox, SpinningBackToNothingRemovesTheEntry) {
    show_pq();
    click(1); // Clinic
    spin(1);
    EXPECT_EQ(b.icu->pq[0][1], 1);
    spin(-3); // not below 0, and at 0 it goes
    EXPECT_EQ(b.icu->pq[0][0], 0);
    QTest::mouseClick(widget_of(pq_hwnd, PQ_OR), Qt::LeftButton); // disabled without days
    pump();
    EXPECT_EQ(msgbox_shown_count(), 0);
    spin(41);
    EXPECT_EQ(b.icu->pq[0][1], 40);
    QTest::mouseClick(widget_of(pq_hwnd, PQ_OR), Qt::LeftButton);
    pump();
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Hold <Ctrl> and pick another service from the list.");
}

TEST_F(PqBox, WithoutAServiceTheBoxIsEmpty) {
    side_box_bound = nullptr;
    show_pq();
    EXPECT_EQ(text(0), "Prerequisites");
    EXPECT_EQ(list()->count(), 1);
    EXPECT_FALSE(is_enabled(get_item(pq_hwnd, PQ_SPIN)));
}

} // namespace
