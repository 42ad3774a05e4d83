// The Content box on a real X display, photographed beside the drawn page:
// the program opens a small call schedule through its own entry under
// Xvfb, the menu command opens the box, a real click on "Med call" in its
// list hides that row, and a Shift click on preset button 1 switches to
// the Shift kind. The picture is taken once the box shows the page's rows
// and the grid has been drawn without the hidden one. The outer run checks
// that the box is more than a blank face.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "fixture.h"
#include "model/cells.h"
#include "panels/content_box.h"
#include "panels/content_presets.h"
#include "panels/infobox.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "schedfile/writer.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"
#include "support/saved_schedule.h"

#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "support/files.h"
#include "support/pump_until.h"
#include "support/shown_program.h"

namespace {

const char *const shot_env = "TARVEX_CONTENT_SHOT";

struct XvfbContent : ScratchTest {};

// Photographs the screen and writes the box's rectangle beside it.
bool shoot(const std::string &path) {
    for (int i = 0; i < 40; i++) {
        pump_program(100000);
        plat_wait_step(25);
    }
    QPixmap pic = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!pic.save(QString::fromStdString(path), "PNG")) return false;
    rect_rec r;
    get_window_rect(content_hwnd, &r);
    return write_shot_pos(path, {r.left, r.top, r.right, r.bottom});
}

TEST_F(XvfbContent, HideARowAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb Content box test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    fx::call_set c = fx::small_call(2025);
    int first = day_offset(c.calls->jd) + 1;
    fx::set_day(c.med_call, first, c.ann->id);
    fx::set_day(c.surg_call, first + 1, c.bo->id);
    std::string path = dir + "Calls 2025.sch";
    ASSERT_TRUE(save_and_clear(path));

    shown_program program(dir, 0, 0, 520, 420, path);
    ASSERT_TRUE(program.started);
    settings.skill_level = 0;
    post_message(main_hwnd, MSG_COMMAND, CMD_CONTENT, 0); // Window > Schedule content...
    ASSERT_TRUE(pump_until_seen([&] { return on_screen(content_hwnd) && content_item_count() == 3; }))
        << "the box never showed the page's three lines";
    rect_rec box;
    get_window_rect(content_hwnd, &box);
    move_window(content_hwnd, 530, 0, box.right - box.left, box.bottom - box.top, 1);
    hide_infobox(0); // the page beside the box, not under the InfoBox
    pump_program(100000);
    EXPECT_TRUE(shoot(std::string(out) + "_open.png"));
    auto *list = qobject_cast<QListWidget *>(win_client_widget(get_item(content_hwnd, CONT_LIST)));
    ASSERT_TRUE(list);
    int med = -1;
    for (int i = 0; i < list->count(); i++)
        if (list->item(i)->text() == "Med call") med = i;
    ASSERT_GE(med, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(med)).center());
    pump_program(100000);
    obj_rec *line = nullptr;
    for (obj_rec *o = line_list; o; o = o->next)
        if (!strcmp(o->name, "Med call")) line = o;
    ASSERT_TRUE(line);
    EXPECT_EQ(row_of_obj(line->id), 0) << "the hidden row is still drawn";
    std::string base(out);
    EXPECT_TRUE(shoot(base + "_hidden.png"));
    // Every row of the list still carries its name after the click.
    QImage img = list->viewport()->grab().toImage();
    for (int i = 0; i < list->count(); i++) {
        QRect r = list->visualItemRect(list->item(i));
        int dark = 0;
        for (int y = r.top(); y <= r.bottom() && y < img.height(); y++)
            for (int x = r.left(); x <= r.right() && x < img.width(); x++)
                dark += img.pixelColor(x, y).lightness() < 110;
        EXPECT_GT(dark, 10) << "row " << i << " of the list is blank";
    }
    QWidget *b1 = win_client_widget(get_item(content_hwnd, CONT_PRESET1));
    ASSERT_TRUE(b1);
    QTest::mouseClick(b1, Qt::LeftButton, Qt::ShiftModifier);
    pump_program(100000);
    EXPECT_EQ(view_preset_kind, 2);
    EXPECT_EQ(setup_number(), 17);
    EXPECT_TRUE(shoot(base + "_shift.png"));
}

void check_picture(const std::string &shot) {
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull()) << shot;
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(read_shot_pos(shot, {&l, &t, &r, &b})) << shot;
    ASSERT_GT(r - l, 100) << shot;
    ASSERT_GT(b - t, 60) << shot;
    std::set<QRgb> colours;
    for (int y = t; y < b && y < img.height(); y += 2)
        for (int x = l; x < r && x < img.width(); x += 2) colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 6u) << "the box is a blank face; picture: " << shot;
    printf("Content box picture: %s\n", shot.c_str());
}

TEST(XvfbContentShot, HiddenRowAndShiftPreset) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_content");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string base = dir + "content", err;
    int ran = xvfb_run_inner("XvfbContent.*", shot_env, base.c_str(), (dir + "xvfb_content").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    check_picture(base + "_hidden.png");
    check_picture(base + "_shift.png");
}

} // namespace
