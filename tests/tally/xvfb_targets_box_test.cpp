// The "Workload targets" box on a real X display, photographed: opened by
// its command on a call page, typed into with real key presses (5, 0 and
// Tab store 50 as the staff type's target and move to the tolerance) and
// spun with its scroll bar (1 a step, 5 after ten repeats, within 0 to
// 500). The inner run checks and photographs; the outer run checks the
// picture was taken. Skips where Xvfb is not installed.
#include "dialogs/dialog_fixture.h"
#include "xvfb_run.h"

#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixture.h"
#include "paint_count.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/keyboard_hook.h"
#include "tally/targets.h"
#include "tally/targets_box.h"

static const char *const shot_env = "TARVEX_TARGETS_SHOT";

struct XvfbTargetsBox : DialogTest {};

// The working table's value of the first staff type: column 0 the target, 1
// the tolerance.
static int table_value(int col) {
    return sch_hdr.gtar ? sch_hdr.gtar[TARGET_IDS * (1 + col)] : -1;
}

TEST_F(XvfbTargetsBox, TypeSpinAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb targets box test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    fx::call_set c = fx::small_call();
    fx::skill("Resident");
    fx::show(c.calls);
    settings.skill_level = 0;
    install_keyboard_hook();
    do_command(CMD_TARGETS, 0);
    win_rec *d = targets_hwnd;
    ASSERT_NE(d, nullptr);
    QWidget *box = win_client_widget(d);
    ASSERT_TRUE(wait_shown_painted(box, WAIT_MS, [] { pump(); })) << "the box was not shown and painted";
    char caption[64] = "";
    get_window_text(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Workload targets");

    QWidget *list = widget_of(d, TGB_LIST);
    ASSERT_NE(list, nullptr);
    box->window()->activateWindow();
    list->setFocus();
    for (int i = 0; i < 50 && get_active_window() != d; i++) {
        pump();
        QTest::qWait(20);
    }
    ASSERT_EQ(get_active_window(), d) << "the box did not become active";
    QTest::keyClick(list, Qt::Key_5);
    QTest::keyClick(list, Qt::Key_0);
    pump();
    EXPECT_EQ(table_value(0), 50);
    EXPECT_EQ(sch_hdr.gtar ? sch_hdr.gtar[0] : 0, c.att->id);
    QTest::keyClick(list, Qt::Key_Tab);
    pump();
    EXPECT_EQ(targets_grid.col, 1) << "Tab moves to the tolerance";
    QTest::keyClick(list, Qt::Key_2);
    pump();
    EXPECT_EQ(table_value(1), 2);
    EXPECT_EQ(table_value(0), 50);

    // The spinner stands beside the selected row, left of its value
    // columns, and follows the row picked with the arrow keys.
    auto *grid = qobject_cast<QListWidget *>(list);
    ASSERT_NE(grid, nullptr);
    QWidget *spinner = widget_of(d, TGB_SPIN);
    for (int row : {1, 0}) {
        QTest::keyClick(list, row ? Qt::Key_Down : Qt::Key_Up);
        pump();
        settle_display();
        pump();
        QRect r = grid->visualItemRect(grid->item(row));
        QPoint mid = grid->viewport()->mapToGlobal(r.center());
        QRect at(spinner->mapToGlobal(QPoint(0, 0)), spinner->size());
        EXPECT_LE(std::abs(at.center().y() - mid.y()), 1) << "the spinner beside row " << row;
        QPoint values = grid->viewport()->mapToGlobal(QPoint(targets_grid.edges[0], r.top()));
        EXPECT_LE(at.right(), values.x()) << "the spinner covers the values of row " << row;
        EXPECT_GE(at.left(), grid->mapToGlobal(QPoint(0, 0)).x()) << "the spinner left of the list";
    }

    // The heads stand over their value columns.
    QRect first = grid->visualItemRect(grid->item(0));
    const int heads[2] = {TGB_TARGET_HEAD, TGB_TOL_HEAD};
    for (int c = 0; c < 2; c++) {
        int mid = grid->viewport()
                      ->mapToGlobal(
                          QPoint(first.left() + (targets_grid.edges[c] + targets_grid.edges[c + 1]) / 2, 0))
                      .x();
        QWidget *h = widget_of(d, heads[c]);
        EXPECT_LE(std::abs(h->mapToGlobal(h->rect().center()).x() - mid), 3) << "the head of column " << c;
    }

    // The spinner: ten steps of 1, then steps of 5; clamped at 0 and 500.
    targets_grid.col = 0;
    for (int i = 0; i < 12; i++) send_message(d, MSG_VSCROLL, SCROLL_LINEUP, 0);
    EXPECT_EQ(table_value(0), 50 + 10 + 10);
    send_message(d, MSG_VSCROLL, SCROLL_ENDSCROLL, 0);
    send_message(d, MSG_VSCROLL, SCROLL_LINEDOWN, 0);
    EXPECT_EQ(table_value(0), 69);
    send_message(d, MSG_VSCROLL, SCROLL_ENDSCROLL, 0);
    for (int i = 0; i < 120; i++) send_message(d, MSG_VSCROLL, SCROLL_LINEUP, 0);
    EXPECT_EQ(table_value(0), 500);
    send_message(d, MSG_VSCROLL, SCROLL_ENDSCROLL, 0);
    for (int i = 0; i < 120; i++) send_message(d, MSG_VSCROLL, SCROLL_LINEDOWN, 0);
    EXPECT_EQ(table_value(0), 0);
    send_message(d, MSG_VSCROLL, SCROLL_ENDSCROLL, 0);
    for (int i = 0; i < 5; i++) send_message(d, MSG_VSCROLL, SCROLL_LINEUP, 0);
    send_message(d, MSG_VSCROLL, SCROLL_ENDSCROLL, 0);
    EXPECT_EQ(table_value(0), 5);
    invalidate_rect(d, nullptr, 1);
    pump();
    settle_display();
    pump();

    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out), "PNG"));
    do_command(CMD_TARGETS, 0); // the command closes the open box
    pump();
    EXPECT_EQ(targets_hwnd, nullptr);
    remove_keyboard_hook();
}

TEST(XvfbTargetsBoxShot, TheBoxIsPhotographed) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("targets_box");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "targets_box.png", err;
    int ran = xvfb_run_inner("XvfbTargetsBox.*", shot_env, shot.c_str(), (dir + "targets_box").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    printf("targets box screenshot: %s\n", shot.c_str());
}
