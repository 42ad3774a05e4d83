// The day-flag keys and a right click through the running program's own
// loop on a call page: Ctrl+L and Ctrl+E (keys of the main window) and
// Ctrl+R (the accelerator of Refresh) flag the cursor day of the cursor
// row's line, a second press takes the flag off again, and a right press
// on a cell first moves the cursor there.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "shell/day_flags.h"
#include "shell/mainwin.h"
#include "shell/startup.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "running_fixture.h"
#include "support/pump_until.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

namespace {

struct PopupKeys : RunningProgram {
    fx::call_set c;
    void SetUp() override {
        RunningProgram::SetUp();
        move_window(main_hwnd, 20, 20, 900, 500, 1);
        c = fx::small_call(2025);
        c.calls->jd = day_number(1, 1, 2025);
        c.calls->ndays = c.calls->cols = 14;
        pump();
        fx::show(c.calls);
        set_document_menu(); // the call schedule's menus and keys, as opening it does
        full_redraw();
        pump();
    }
    QWidget *client() { return win_client_widget(main_hwnd); }
    // Ctrl held down around the key, as a person types it.
    void ctrl_key(Qt::Key k) {
        QTest::keyPress(client(), Qt::Key_Control, Qt::ControlModifier);
        pump();
        QTest::keyClick(client(), k, Qt::ControlModifier);
        pump();
        QTest::keyRelease(client(), Qt::Key_Control, Qt::NoModifier);
        pump();
    }
    int flags_at(int col) {
        int d = column_day_index(col);
        return c.med_call->xpay ? c.med_call->xpay->v[d] : 0;
    }
};

TEST_F(PopupKeys, CtrlKeysFlagTheCursorDayAndTakeTheFlagOffAgain) {
    cursor_col = 1; // day index 1: Ann on "Med call"
    cursor_row = 1;
    struct {
        Qt::Key key;
        int bit;
    } keys[] = {{Qt::Key_L, DF_LOCK}, {Qt::Key_E, DF_EXTRA_PAY}, {Qt::Key_R, DF_REMOTE}};
    for (auto &k : keys) {
        ctrl_key(k.key);
        EXPECT_EQ(flags_at(1) & k.bit, k.bit) << k.bit;
    }
    ctrl_key(Qt::Key_L);
    EXPECT_EQ(flags_at(1), DF_EXTRA_PAY | DF_REMOTE) << "the second Ctrl+L unlocks, the others stay";
}

TEST_F(PopupKeys, ARightPressMovesTheCursorAndOpensTheCellMenu) {
    rect_rec r;
    rel_coords++;
    cell_rect(4, 2, &r);
    rel_coords--;
    // The menu is looked for until it shows, however late a loaded machine
    // shows it, and the looking ends with this case: a timer left over
    // would fire in a later case.
    bool opened = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget *menu = QApplication::activePopupWidget();
        if (!menu) return;
        opened = true;
        look.stop();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    look.start();
    QTest::mouseClick(client(), Qt::RightButton, Qt::NoModifier,
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_TRUE(pump_until_seen([&] { return opened; }));
    look.stop();
    EXPECT_EQ(cursor_col, 4);
    EXPECT_EQ(cursor_row, 2);
}

} // namespace
