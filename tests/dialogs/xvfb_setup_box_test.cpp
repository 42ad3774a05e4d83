// The initial set-up box on a real X display, photographed: a new block
// schedule's General setup on its Services tab with Ward and ICU typed in
// beside Vac. The inner run checks what a person sees (every shown control
// inside the box, none over another, no button text cut) and leaves the
// screenshot; the outer run checks that the list shows its three services
// in the picture (its rows are not the white of an empty list).
// Skips where Xvfb is not installed.
#include "dialog_fixture.h"
#include "fixture.h"
#include "xvfb_run.h"
#include "support/files.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QtTest/QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "panels/setup.h"
#include "platform/control.h"

#include "paint_count.h"
#include "support/control_layout.h"

static const char *const setup_shot_env = "TARVEX_SETUP_SHOT";

struct XvfbSetupBox : DialogTest {};

TEST_F(XvfbSetupBox, ShowAndCapture) {
    const char *out = getenv(setup_shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb set-up box test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    fx::block_schedule();
    std::vector<std::string> faults;
    while_up([&] {
        win_rec *d = setup_hwnd;
        if (!d) return;
        for (const char *name : {"Ward", "ICU"}) {
            QWidget *e = widget_of(d, SETUP_ENTRY);
            e->setFocus();
            QTest::keyClicks(e, name);
            QTest::keyClick(e, Qt::Key_Return);
            for (int i = 0; i < 100 && list_count(get_item(d, SETUP_LIST)) < 3; i++) {
                pump();
                QTest::qWait(10);
            }
        }
        if (list_count(get_item(d, SETUP_LIST)) != 3) faults.push_back("Ward and ICU did not join Vac");
        if (!wait_shown_painted(win_client_widget(d), WAIT_MS, [] { pump(); }))
            faults.push_back("the box was not shown and painted");
        // The Services tab of a block schedule shows these.
        check_controls(d,
                       {SETUP_TABS, SETUP_TEXT, SETUP_ENTRY, SETUP_ADD, SETUP_CLEAR, SETUP_COMBO,
                        SETUP_COMBO2, SETUP_LIST},
                       faults);
        // Where the list's first row is, for the outer run.
        QWidget *list = widget_of(d, SETUP_LIST);
        QPoint row = list->mapToGlobal(QPoint(20, 8));
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!shot.save(QString::fromLocal8Bit(out), "PNG")) faults.push_back("screenshot not saved");
        std::string pos = std::string(out) + ".pos";
        if (FILE *f = fopen(pos.c_str(), "w")) {
            fprintf(f, "%d %d %d\n", row.x(), row.y(), list->height());
            fclose(f);
        }
        close_general_setup(1);
    });
    show_general_setup(2);
    for (const std::string &f : faults) ADD_FAILURE() << f;
    clear_schedule();
}

TEST(XvfbSetupBoxShot, InitialSetUpBoxShowsItsList) {
    if (getenv(setup_shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_setup");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "setup_box.png", err;
    int ran =
        xvfb_run_inner("XvfbSetupBox.*", setup_shot_env, shot.c_str(), (dir + "setup_box").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    printf("the set-up box: %s\n", shot.c_str());
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    int x = -1, y = -1, h = 0;
    ASSERT_TRUE(read_shot_pos(shot, {&x, &y, &h})) << shot;
    // Some pixel of the first row's text is darker than the list's face.
    bool ink = false;
    for (int dx = 0; dx < 60 && !ink; dx++)
        for (int dy = -6; dy < 8 && !ink; dy++)
            if (img.pixelColor(x + dx, y + dy).lightness() < 120) ink = true;
    EXPECT_TRUE(ink) << "the list's first row shows no text";
}
