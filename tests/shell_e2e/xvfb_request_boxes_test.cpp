// The request boxes on a real X display, photographed: the program started
// through its own entry under Xvfb on the January call schedule, the
// person's "Requested days off" and the holidays' box opened by their
// commands (40025, 40080), the "Staff with" box of a line, and the modal
// "Assign..." box of a request. Each picture is taken once its box is
// shown; the outer run checks the captions and that each box holds ink.
// The Pending PTO box is driven by clicks and Ctrl+Z and read in place.
// Skips where Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../shell/shell_fixture.h"
#include "fixture.h"
#include "model/day_codes.h"
#include "model/requests.h"
#include "model/view_flags.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "panels/pending_requests.h"
#include "first_of_march.h"
#include "platform/control.h"
#include "platform/system.h"
#include "model/undo.h"
#include "panels/side_boxes.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/side_box.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "support/files.h"
#include "views/redraw.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QAbstractItemView>
#include <QtTest/QTest>

#include "support/main_shot.h"
#include "support/shown_program.h"

namespace {

const char *const shot_env = "TARVEX_REQUEST_BOXES_SHOT";

struct XvfbRequestBoxes : ScratchTest {};

// Saves the screen and, beside it, the box's caption and screen rectangle.
void photograph(win_rec *w, const std::string &base) {
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(base + ".png"), "PNG");
    char cap[200] = "";
    get_window_text(w, cap, sizeof cap);
    rect_rec r = {};
    get_window_rect(w, &r);
    if (FILE *f = fopen((base + ".txt").c_str(), "w")) {
        fprintf(f, "%d %d %d %d\n%s\n", r.left, r.top, r.right, r.bottom, cap);
        fclose(f);
    }
}

// The inner run.
TEST_F(XvfbRequestBoxes, OpenAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb request-boxes test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 0, 0, 790, 590);
    ASSERT_TRUE(program.started);
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    fx::put_holiday(0, 1, 0);
    fx::put_holiday(1, 20, 1);
    int slot = add_table_slot(&m.cy->req, day_number(7, 1, 2025), 2);
    m.cy->req.length[slot] = 3;
    str_set("Board exam", &m.cy->req.note[slot]);
    add_table_slot(&m.cy->req, day_number(21, 1, 2025), 0);
    cur_row = m.cy;
    cursor_col = 7;
    cursor_row = 1;
    full_redraw();
    pump_settled();
    std::string dir_out = out;

    // Opens a box by its command, places it and photographs it.
    auto shoot_box = [&](unsigned command, int table, const char *name) {
        post_message(main_hwnd, MSG_COMMAND, command, 0);
        pump_settled();
        win_rec *w = requests_hwnd[table];
        ASSERT_NE(w, nullptr) << command << " opened no box";
        move_window(w, 20, 60, 330, 260, 1);
        ASSERT_TRUE(box_shown(w));
        photograph(w, dir_out + name);
        close_requests_box(table);
    };
    shoot_box(CMD_REQUESTS, TABLE_REQUESTS, "requests");
    shoot_box(CMD_HOLIDAYS, TABLE_HOLIDAYS, "holidays");

    cur_row = m.med_call;
    side_box_bound = m.med_call;
    open_staffed_with_box();
    ASSERT_NE(staffed_with_hwnd, nullptr);
    move_window(staffed_with_hwnd, 20, 60, 260, 260, 1);
    ASSERT_TRUE(box_shown(staffed_with_hwnd));
    photograph(staffed_with_hwnd, dir_out + "staffwith");
    close_staffed_with_box();

    // The modal box: photographed from a timer inside its own loop, then
    // cancelled.
    cur_row = m.cy;
    int ticks = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        win_rec *box = active_modal_dialog();
        if (!box || ++ticks < 8) return;
        photograph(box, dir_out + "assign");
        t.stop();
        end_dialog(box, 0);
    });
    t.start(100);
    show_assign_dialog(m.cy->id | slot << 16);
    t.stop();
    ASSERT_GE(ticks, 8) << "the Assign box did not stay up";
}

// The Pending PTO box with real clicks: a requested run chosen in the list,
// Grant clicked, then Ctrl+Z in the main window. The box's buttons read as
// for a requested run again and its row is drawn as before the Grant.
TEST_F(XvfbRequestBoxes, PendingRowAfterAnUndoneGrant) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb request-boxes test";
    set_env("KAVRI", dir.c_str());
    plat_set_time_source(first_of_march);
    shown_program program(dir, 0, 0, 790, 590);
    ASSERT_TRUE(program.started);
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    int today = day_index(day_number(1, 3, 2025));
    for (int i = today + 3; i < today + 6; i++) fx::set_day(m.cy, i, m.vacation->id << 4 | DC_AWAY_REQ);
    full_redraw();
    pump_settled();
    ASSERT_TRUE(open_ppto());
    move_window(ppto_hwnd, 20, 300, 460, 240, 1);
    ASSERT_TRUE(box_shown(ppto_hwnd));
    win_rec *list = get_item(ppto_hwnd, PPTO_LIST);
    ASSERT_EQ(list_count(list), 1);
    auto label = [](int id) {
        char t[40] = "";
        get_window_text(get_item(ppto_hwnd, id), t, sizeof t);
        return std::string(t);
    };
    // The row's band of the screen, as drawn now.
    rect_rec lr;
    get_window_rect(list, &lr);
    auto row_picture = [&] {
        pump_settled();
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, lr.left + 2, lr.top + 2, lr.right - lr.left - 4, 12)
            .toImage();
    };
    QWidget *lw = win_client_widget(list);
    ASSERT_NE(lw, nullptr);
    // The click lands on the list's item area, as the pointer's does.
    QAbstractItemView *view = qobject_cast<QAbstractItemView *>(lw);
    if (!view) view = lw->findChild<QAbstractItemView *>();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 6));
    pump_settled();
    ASSERT_EQ(rql_sel, 0) << "the click chose no row";
    EXPECT_EQ(label(PPTO_GRANT), "Grant");
    EXPECT_EQ(label(PPTO_DENY), "Deny");
    QImage requested = row_picture();
    photograph(ppto_hwnd, std::string(out) + "ppto_requested");
    int steps = undo_top;
    QTest::mouseClick(win_client_widget(get_item(ppto_hwnd, PPTO_GRANT)), Qt::LeftButton);
    pump_settled();
    ASSERT_EQ(m.cy->days->v[today + 3] & 15, DC_AWAY);
    ASSERT_GT(undo_top, steps);
    EXPECT_EQ(label(PPTO_GRANT), "Request");
    QImage granted = row_picture();
    photograph(ppto_hwnd, std::string(out) + "ppto_granted");
    QTest::keyClick(win_client_widget(main_hwnd), Qt::Key_Z, Qt::ControlModifier);
    pump_settled();
    ASSERT_EQ(undo_top, steps) << "Ctrl+Z took nothing back";
    EXPECT_EQ(m.cy->days->v[today + 3] & 15, DC_AWAY_REQ);
    EXPECT_EQ(label(PPTO_GRANT), "Grant") << "the box kept the granted run's label";
    EXPECT_EQ(label(PPTO_DENY), "Deny");
    QImage undone = row_picture();
    photograph(ppto_hwnd, std::string(out) + "ppto_undone");
    EXPECT_NE(requested, granted) << "the Grant did not change the row's look";
    EXPECT_EQ(undone, requested) << "the row is not drawn as a requested run again";
    close_ppto();
    plat_set_time_source(nullptr);
}

TEST(XvfbRequestBoxesShot, TheRequestHolidayStaffWithAndAssignBoxesAreDrawn) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string err;
    std::string dir = run_shot_inner("request_boxes", "XvfbRequestBoxes.*", shot_env, &err);
    ASSERT_FALSE(dir.empty()) << err;
    struct {
        const char *name, *caption;
    } boxes[] = {
        {"requests", "Special requests for Cy Diaz"},
        {"holidays", "Holidays"},
        {"staffwith", nullptr},
        {"assign", "Assign Cy Diaz to 3 days of..."},
    };
    for (auto b : boxes) {
        std::string base = dir + b.name;
        QImage img(QString::fromStdString(base + ".png"));
        ASSERT_FALSE(img.isNull()) << b.name;
        shot_facts f = read_facts(base);
        if (b.caption) {
            EXPECT_EQ(f.caption, b.caption) << b.name;
        }
        EXPECT_GT(ink_in_box(img, f.l, f.t, f.r, f.b), 200) << b.name << ": the box shows text and lines";
        printf("%s box picture: %s.png\n", b.name, base.c_str());
    }
}

} // namespace
