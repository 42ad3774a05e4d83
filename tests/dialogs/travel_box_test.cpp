// The travel time box driven as the user would: the spinner sets the
// picked site's minutes, both ways, speeding up after ten steps; another
// site chosen in the combo shows its own table.
#include "dialog_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <string>

#include "fixture.h"
#include "rules/conflicts.h"
#include "rules/side_box.h"
#include "rules/travel_box.h"
#include "platform/input.h"
#include "tally/targets_box.h"
#include "shell/toolbox_mgr.h"

namespace {

struct TravelBox : DialogTest {
    site_rec *north, *south, *east;
    void SetUp() override {
        DialogTest::SetUp();
        fx::small_call();
        north = new_obj(OBJ_SITE, "North") ? (site_rec *)found_obj : nullptr;
        south = new_obj(OBJ_SITE, "South") ? (site_rec *)found_obj : nullptr;
        east = new_obj(OBJ_SITE, "East") ? (site_rec *)found_obj : nullptr;
        travel_from = nullptr;
        side_box_bound = nullptr;
    }
    void TearDown() override {
        close_travel_box();
        DialogTest::TearDown();
    }
    QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(travel_hwnd, TT_LIST)); }
    void pick(int row) {
        QListWidget *l = list();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
        pump();
    }
    // One press of the spinner's arrow, held for n steps.
    void spin(int n) {
        auto *sb = qobject_cast<QScrollBar *>(widget_of(travel_hwnd, TT_SPIN));
        for (int i = 0; i < (n < 0 ? -n : n); i++) {
            sb->triggerAction(n > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        }
        pump();
    }
};

TEST_F(TravelBox, TheSpinnerSetsMinutesBothWays) {
    open_travel_box();
    ASSERT_NE(travel_hwnd, nullptr);
    auto *cb = qobject_cast<QComboBox *>(widget_of(travel_hwnd, TT_FROM));
    EXPECT_EQ(cb->currentText().toStdString(), "North to:"); // the first site
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->item(0)->text().toStdString(), "South");
    pick(0);
    spin(3);
    EXPECT_EQ(travel_minutes(north, south->id), 15);
    EXPECT_EQ(travel_minutes(south, north->id), 15); // mirrored
    spin(-4); // not below 0
    EXPECT_EQ(travel_minutes(north, south->id), 0);
    // Each step of the triggered actions ends its press: 5 minutes each.
    spin(12);
    EXPECT_EQ(travel_minutes(north, south->id), 60);
    // One press held for 12 steps: 10 of 5 minutes, then 10 a step.
    win_rec *bar = get_item(travel_hwnd, TT_SPIN);
    for (int i = 0; i < 12; i++) send_message(travel_hwnd, MSG_VSCROLL, SCROLL_LINEUP, (intptr_t)bar);
    send_message(travel_hwnd, MSG_VSCROLL, SCROLL_ENDSCROLL, (intptr_t)bar);
    EXPECT_EQ(travel_minutes(north, south->id), 60 + 50 + 20);
    // Another site's table.
    int k = cb->findText("South to:");
    cb->setCurrentIndex(k);
    cb->activated(k);
    pump();
    EXPECT_EQ(travel_site(), south);
    EXPECT_EQ(list()->item(0)->text().toStdString(), "North");
    pick(1); // East
    spin(1);
    EXPECT_EQ(travel_minutes(east, south->id), 5);
}

// Digits typed while the box is active set the picked row's minutes: a
// fifth digit replaces the fourth, the value stops at 500, Backspace and
// Delete edit, Down moves to the next row with a new text.
TEST_F(TravelBox, TypedDigitsSetThePickedRowsMinutes) {
    open_travel_box();
    ASSERT_NE(travel_hwnd, nullptr);
    pick(0); // South
    EXPECT_EQ(grid_list_set_value(travel_hwnd, '4'), 1);
    EXPECT_EQ(grid_list_set_value(travel_hwnd, '5'), 1);
    EXPECT_EQ(travel_minutes(north, south->id), 45);
    EXPECT_EQ(travel_minutes(south, north->id), 45);
    grid_list_set_value(travel_hwnd, VKEY_BACK);
    EXPECT_EQ(travel_minutes(north, south->id), 4);
    for (unsigned k : {'1', '2', '3', '9'}) grid_list_set_value(travel_hwnd, k);
    EXPECT_EQ(travel_minutes(north, south->id), 500) << "4129 is clamped";
    grid_list_set_value(travel_hwnd, VKEY_DELETE);
    EXPECT_EQ(travel_minutes(north, south->id), 0);
    grid_list_set_value(travel_hwnd, '3');
    EXPECT_EQ(grid_list_set_value(travel_hwnd, VKEY_DOWN), 1);
    EXPECT_EQ(list()->currentRow(), 1);
    grid_list_set_value(travel_hwnd, '7');
    EXPECT_EQ(travel_minutes(north, east->id), 7) << "the new row starts a new text";
    EXPECT_EQ(travel_minutes(north, south->id), 3);
    EXPECT_EQ(grid_list_set_value(travel_hwnd, 'Q'), 0) << "a letter is not the grid's";
    EXPECT_EQ(grid_list_set_value(nullptr, '1'), 0);
}

TEST_F(TravelBox, TheSiteOfTheSideBoxesRecordComesFirst) {
    service_rec *svc = fx::service("Annex clinic");
    svc->site = (int16_t)east->id;
    side_box_bound = svc;
    EXPECT_EQ(travel_site(), east);
    travel_from = south;
    EXPECT_EQ(travel_site(), south);
    side_box_bound = nullptr;
}

} // namespace
