// The "View &Tally by..." box on a real X display, photographed: opened by
// its command on the all-staff view of a block page, where it edits the
// period of the call page being tallied and reads "Tally over...". The
// inner run checks what a person sees (the box shown and painted, its
// caption, every control inside it, ">>" moving the tallied period) and
// leaves the screenshot; the outer run checks the picture was taken.
// Skips where Xvfb is not installed.
#include "dialogs/dialog_fixture.h"
#include "xvfb_run.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "paint_count.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "tally/compute.h"
#include "model/text.h"
#include "shell/dialog_helpers.h"
#include "tally/period_box.h"
#include "tally/tally_ranges.h"
#include "tally/view_period.h"

static const char *const shot_env = "TARVEX_PERIOD_SHOT";

struct XvfbPeriodBox : DialogTest {};

TEST_F(XvfbPeriodBox, ShowAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb period box test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    fx::call_month_set m = fx::call_month();
    m.calls->frame[FR_KIND] = 1; // months
    fx::show(m.all);
    ASSERT_TRUE(class_view);
    compute_tallies(cpg->col_unit);
    do_command(CMD_TALLY_PERIOD, 0);
    win_rec *d = view_period_hwnd;
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(wait_shown_painted(win_client_widget(d), WAIT_MS, [] { pump(); }))
        << "the box was not shown and painted";
    char caption[64] = "";
    get_window_text(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Tally over...");
    rect_rec cr;
    get_client_rect(d, &cr);
    for (int id : {VPB_ROTATION, VPB_MONTH, VPB_NDAYS, VPB_PREV, VPB_SYNC, VPB_NEXT, VPB_HOURS, VPB_SHIFTS}) {
        QWidget *wd = widget_of(d, id);
        ASSERT_NE(wd, nullptr) << id;
        QRect g = wd->geometry();
        EXPECT_TRUE(g.left() >= 0 && g.top() >= 0 && g.right() < cr.right && g.bottom() < cr.bottom) << id;
    }
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out), "PNG"));
    // ">>" moves the tallied month on: February is counted.
    QTest::mouseClick(widget_of(d, VPB_NEXT), Qt::LeftButton);
    pump();
    EXPECT_EQ(m.calls->jd, day_number(1, 2, 2025));
    EXPECT_EQ(m.calls->ndays, 28);
    // A custom tally range: the box opens again with its date buttons.
    tally_span_mode = 2;
    custom_tally_range[0] = day_number(6, 1, 2025);
    custom_tally_range[1] = day_number(19, 1, 2025);
    compute_tallies(cpg->col_unit);
    refresh_view_period_box(1);
    d = view_period_hwnd;
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(wait_shown_painted(win_client_widget(d), WAIT_MS, [] { pump(); }))
        << "the custom range's box was not shown and painted";
    char date[32] = "";
    get_window_text(get_item(d, VPB_START), date, sizeof date);
    EXPECT_STREQ(date, date_text(day_number(6, 1, 2025)));
    get_window_text(get_item(d, VPB_END), date, sizeof date);
    EXPECT_STREQ(date, date_text(day_number(19, 1, 2025)));
    std::string custom = std::string(out) + ".custom.png";
    QPixmap shot2 = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot2.save(QString::fromStdString(custom), "PNG"));
    tally_span_mode = 0;
    do_command(CMD_TALLY_PERIOD, 0); // the command closes the open box
    pump();
    EXPECT_EQ(view_period_hwnd, nullptr);
}

TEST(XvfbPeriodBoxShot, TheBoxIsPhotographed) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("period_box");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "period_box.png", err;
    int ran = xvfb_run_inner("XvfbPeriodBox.*", shot_env, shot.c_str(), (dir + "period_box").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    QImage custom(QString::fromStdString(shot + ".custom.png"));
    ASSERT_FALSE(custom.isNull()) << "the custom range's box was not photographed";
    printf("period box screenshots: %s and %s.custom.png\n", shot.c_str(), shot.c_str());
}
