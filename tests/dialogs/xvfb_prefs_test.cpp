// Preferences on a real X display, photographed on its "Call tallies" page:
// the page is chosen with a click in the page list and "Weekend = Fri &&
// Sat" ticked with a click, so the two texts above it name Thursday and
// Saturday. The inner run checks that every control of the page lies
// inside the dialog and photographs the screen; the outer run checks that
// the frame holds more than a blank face.
// Skips where Xvfb is not installed.
#include "dialog_fixture.h"
#include "xvfb_run.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QtTest/QTest>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "panels/prefs.h"
#include "support/files.h"

#include "paint_count.h"

// Carries the picture's path from the outer run to the inner one, and tells them apart: the inner
// test skips when it is unset, the outer test skips when it is set and so cannot start itself
// again.
static const char *const shot_env = "TARVEX_PREFS_SHOT";

struct XvfbPrefs : DialogTest {};

TEST_F(XvfbPrefs, CallTalliesPageCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb Preferences test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    fx::call_schedule(2025);
    settings.weekend_fri_sat = 0;
    settings.prefs_pos[0] = settings.prefs_pos[1] = 0;
    // The hook stays null while the dialog is up, so no call goes through it, and is put back once
    // run_preferences returns.
    void (*saved)(int, int, int) = prefs_web_client_changed;
    prefs_web_client_changed = nullptr;
    std::vector<std::string> faults;
    std::string label;
    // These steps are handed over before run_preferences is called and run while its dialog is up.
    // Failures are gathered in faults because an ASSERT would leave the lambda early and skip the
    // Cancel click at its end.
    while_up([&] {
        win_rec *d = prefs_hwnd;
        if (!wait_shown_painted(win_client_widget(d), WAIT_MS, [] { pump(); }))
            faults.push_back("the dialog was not shown and painted");
        auto *l = qobject_cast<QListWidget *>(widget_of(d, 901));
        for (int i = 0; l && i < l->count(); i++)
            if (l->item(i)->text() == "Call tallies") {
                // visualItemRect gives viewport coordinates, so the click goes to the viewport and
                // not to the list widget itself.
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
                pump();
            }
        auto *fri_sat = qobject_cast<QAbstractButton *>(widget_of(d, 937));
        if (!fri_sat) {
            faults.push_back("the Call tallies page is not shown");
        } else {
            if (!fri_sat->isEnabled())
                settings.weekend_fri_sat = 1; // the zone forbids it: shown ticked instead
            // Clicks 8 pixels from the left edge, where a check box has its mark; the middle of a
            // wide control may lie beyond its text.
            QTest::mouseClick(fri_sat, Qt::LeftButton, {}, QPoint(8, fri_sat->height() / 2));
            pump();
        }
        // Copied out now because the control belongs to the open dialog, while the comparison
        // comes after it has closed.
        char t[200] = "";
        get_window_text(get_item(d, 930), t, sizeof t);
        label = t;
        rect_rec cr;
        get_client_rect(d, &cr);
        for (int id : {950, 951, 939, 936, 930, 910, 931, 911, 937, 934, 938, 935}) {
            QWidget *wd = widget_of(d, id);
            if (!wd) {
                faults.push_back("control " + std::to_string(id) + " missing");
                continue;
            }
            QRect g = wd->geometry();
            if (g.left() < 0 || g.top() < 0 || g.right() > cr.right || g.bottom() > cr.bottom)
                faults.push_back("control " + std::to_string(id) + " outside the dialog");
        }
        rect_rec whole, screen{0, 0, 0, 0};
        get_window_rect(d, &whole);
        QRect sg = QGuiApplication::primaryScreen()->geometry();
        // QRect's right() and bottom() name the last pixel inside, so 1 is added to get an
        // exclusive edge: a screen 1280 wide from 0 has right() 1279 and gives 1280, and a window
        // exactly that wide still fits.
        screen = rect_rec{sg.left(), sg.top(), sg.right() + 1, sg.bottom() + 1};
        if (whole.left < screen.left || whole.top < screen.top || whole.right > screen.right ||
            whole.bottom > screen.bottom)
            faults.push_back("the dialog does not fit the screen");
        // Lets repaints still queued after the clicks be handled before the screen is taken.
        for (int i = 0; i < 10; i++) pump();
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!shot.save(QString::fromLocal8Bit(out), "PNG")) faults.push_back("screenshot not saved");
        rect_rec r;
        get_window_rect(d, &r);
        // The whole screen is grabbed, so the outer run can use these screen coordinates directly
        // as pixel positions in the picture.
        write_shot_pos(out, {r.left, r.top, r.right, r.bottom});
        QTest::mouseClick(widget_of(d, ID_CANCEL), Qt::LeftButton);
    });
    run_preferences(0, main_hwnd, 9);
    prefs_web_client_changed = saved;
    for (const std::string &f : faults) ADD_FAILURE() << f;
    EXPECT_EQ(label, "Put Thurs. shifts in wkend total if they end after:");
    clear_schedule();
}

TEST(XvfbPrefsShot, CallTalliesPageOnXDisplay) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_prefs");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "prefs.png", err;
    // The filter's dot after the suite name keeps XvfbPrefsShot out of the inner run.
    int ran = xvfb_run_inner("XvfbPrefs.*", shot_env, shot.c_str(), (dir + "xvfb_prefs").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(read_shot_pos(shot, {&l, &t, &r, &b})) << shot;
    std::set<QRgb> colours;
    // Samples every second pixel each way, clipped to the picture: a 400 by 300 frame gives 200 *
    // 150 = 30000 samples. At least 7 different colours must turn up.
    for (int y = t; y < b && y < img.height(); y += 2)
        for (int x = l; x < r && x < img.width(); x += 2) colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 6u) << "a blank face; picture: " << shot;
    printf("Preferences picture: %s\n", shot.c_str());
}
