// The "Pts", "Pairs" and "Tweak the Tallies" boxes on a real X display,
// photographed one after the other: the weights box on a call line
// ("Tally weights for Med call"), the pairs of a call page with their
// bars, and the tweak list after a weekend drag. The inner run checks what
// a person sees and leaves the screenshots; the outer run checks the
// pictures were taken. Skips where Xvfb is not installed.
#include "dialogs/dialog_fixture.h"
#include "xvfb_run.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdio>
#include <string>

#include "fixture.h"
#include "paint_count.h"
#include "platform/control.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/settings.h"
#include "tally/box_refresh.h"
#include "tally/compute.h"
#include "tally/pairs_box.h"
#include "tally/person_count.h"
#include "tally/points_box.h"
#include "tally/tweak_box.h"
#include "tally/tweaks.h"

static const char *const shot_env = "TARVEX_TALLY_BOXES_SHOT";

struct XvfbTallyBoxes : DialogTest {
    // Waits for the box and photographs the screen into <out>-<name>.png.
    static void shoot(win_rec *d, const char *name) {
        ASSERT_NE(d, nullptr) << name;
        ASSERT_TRUE(wait_shown_painted(win_client_widget(d), WAIT_MS, [] { pump(); })) << name;
        pump();
        settle_display();
        pump();
        std::string path = std::string(getenv(shot_env)) + "-" + name + ".png";
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(shot.save(QString::fromStdString(path), "PNG")) << path;
    }
};

TEST_F(XvfbTallyBoxes, ShowAndCapture) {
    if (!getenv(shot_env)) GTEST_SKIP() << "runs only inside the Xvfb tally boxes test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    settings.skill_level = 0;
    settings.tally_kind = TK_BY_DAY;
    settings.all_staff_view = 0;
    fx::call_month_set m = fx::call_month();
    skill_rec *res = fx::skill("Resident");
    staff_rec *rae = fx::person("Rae Fox", res->id);
    fx::show(m.calls);
    compute_tallies(cpg->col_unit);
    int row = row_of_obj(m.med_call->id);
    ASSERT_GT(row, 0);
    cursor_row = row;
    select_row(row);
    cursor_col = 2;

    // The weights of the cursor's line.
    m.med_call->weights[0] = m.med_call->weights[6] = 150;
    show_points_dialog(0);
    char caption[120] = "";
    get_window_text(points_hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Tally weights for Med call");
    char t[32] = "";
    get_dlg_item_text(points_hwnd, PTB_SUNDAY, t, sizeof t);
    EXPECT_STREQ(t, "1.5");
    shoot(points_hwnd, "points");
    close_points_dialog();

    // Rae takes night call on Ann's call days.
    for (int d = 1; d <= 12; d++) {
        fx::set_day(m.med_call, fx::jan(d), m.ann->id);
        fx::set_day(m.med_night, fx::jan(d), rae->id);
    }
    fx::set_day(m.med_night, fx::jan(1), m.di->id);
    do_command(CMD_PAIRINGS, 0);
    ASSERT_NE(pairs_hwnd, nullptr);
    get_window_text(pairs_hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Ann Lee Call pairings");
    EXPECT_EQ(list_count(get_item(pairs_hwnd, PRB_LIST)), 1);
    shoot(pairs_hwnd, "pairs");
    close_pairs();

    // A weekend drag listed in the tweak box.
    open_ttweak();
    ASSERT_EQ(auto_tweak_column(m.ann, m.bo, TC_WKND), 1) << tweak_message;
    EXPECT_EQ(list_count(get_item(ttweak_hwnd, TWB_LIST)), 1);
    auto_tweak_column(m.bo, m.cy, 3);
    get_dlg_item_text(ttweak_hwnd, TWB_MESSAGE, caption, sizeof caption);
    EXPECT_STREQ(caption, "Bo Chen doesn't have a Tuesday to move.");
    shoot(ttweak_hwnd, "ttweak");
    close_ttweak();
    clear_tweaks();
}

TEST(XvfbTallyBoxesShot, TheBoxesArePhotographed) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("tally_boxes");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "box", err;
    int ran = xvfb_run_inner("XvfbTallyBoxes.*", shot_env, shot.c_str(), (dir + "tally_boxes").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    for (const char *name : {"points", "pairs", "ttweak"}) {
        std::string path = shot + "-" + name + ".png";
        QImage img(QString::fromStdString(path));
        EXPECT_FALSE(img.isNull()) << path;
        printf("%s screenshot: %s\n", name, path.c_str());
    }
}
