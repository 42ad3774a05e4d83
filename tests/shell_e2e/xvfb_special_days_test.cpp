// The special-day box on a real X display beside the drawn page: the
// program opens a small call schedule under Xvfb, a real click on a date
// heading puts the cursor on that day, the box is chosen Red for one week
// and a real click on Apply colours the week's headings. The picture is
// taken once the headings are painted red; the outer run checks that the
// heading row holds the special-day colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/special_days.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "schedfile/writer.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "xvfb_run.h"
#include "../dialogs/combo_widget.h"
#include "../shell/shell_fixture.h"
#include "support/saved_schedule.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "support/pump_until.h"
#include "support/shown_program.h"

namespace {

const char *const shot_env = "TARVEX_SPDY_SHOT";

struct XvfbSpecialDays : ScratchTest {};

TEST_F(XvfbSpecialDays, RedWeekAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb special days test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    fx::small_call(2025);
    std::string path = dir + "Calls 2025.sch";
    ASSERT_TRUE(save_and_clear(path));

    shown_program program(dir, 0, 0, 640, 420, path);
    ASSERT_TRUE(program.started);
    settings.skill_level = 0;
    hide_infobox(0);
    // A click on the third day's cell of the first row puts the cursor there.
    rect_rec cell;
    ASSERT_TRUE(cell_rect(3, 1, &cell));
    QWidget *grid = win_client_widget(main_hwnd);
    QTest::mouseClick(grid, Qt::LeftButton, {},
                      QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    ASSERT_TRUE(pump_until_seen([&] { return cursor_col == 3; })) << "the click did not reach the grid";
    ASSERT_EQ(open_spdy_dialog(), 1);
    ASSERT_TRUE(pump_until_seen([&] { return on_screen(spdy_hwnd); }));
    rect_rec box;
    get_window_rect(spdy_hwnd, &box);
    move_window(spdy_hwnd, 650, 0, box.right - box.left, box.bottom - box.top, 1);
    auto *color = qobject_cast<QComboBox *>(win_client_widget(get_item(spdy_hwnd, SPDY_COLOR)));
    auto *unit = qobject_cast<QComboBox *>(win_client_widget(get_item(spdy_hwnd, SPDY_UNIT)));
    ASSERT_TRUE(pick_combo_entry(color, "Red"));
    pump_program(100000);
    ASSERT_TRUE(pick_combo_entry(unit, "Week"));
    pump_program(100000);
    QTest::mouseClick(win_client_widget(get_item(spdy_hwnd, SPDY_APPLY)), Qt::LeftButton);
    int first = day_index(c2jd(3));
    ASSERT_TRUE(pump_until_seen([&] { return cpg->special_days && cpg->special_days->v[first + 6] == 1; }));
    pump_settled();
    QPixmap pic = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(pic.save(QString::fromLocal8Bit(out), "PNG"));
    // Where the heading of the first red day and of the day before lie on the screen.
    rect_rec red, plain;
    ASSERT_TRUE(cell_rect(3, 0, &red));
    ASSERT_TRUE(cell_rect(2, 0, &plain));
    QPoint at = grid->mapToGlobal(QPoint(red.right - 4, red.top + 3));
    QPoint before = grid->mapToGlobal(QPoint(plain.right - 4, plain.top + 3));
    FILE *f = fopen((std::string(out) + ".pos").c_str(), "w");
    ASSERT_NE(f, nullptr);
    uint32_t rgb = code_color(slot_letter(1));
    fprintf(f, "%d %d %d %d %u\n", at.x(), at.y(), before.x(), before.y(), rgb);
    fclose(f);
    close_spdy_dialog();
}

TEST(XvfbSpecialDaysShot, RedWeekOnXDisplay) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_spdy");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "spdy.png", err;
    int ran = xvfb_run_inner("XvfbSpecialDays.*", shot_env, shot.c_str(), (dir + "xvfb_spdy").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    int x = 0, y = 0, bx = 0, by = 0;
    unsigned rgb = 0;
    FILE *f = fopen((shot + ".pos").c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fscanf(f, "%d %d %d %d %u", &x, &y, &bx, &by, &rgb), 5);
    fclose(f);
    QColor want((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
    QColor got = img.pixelColor(x, y), other = img.pixelColor(bx, by);
    // code_color gives 0x00RRGGBB or 0x00BBGGRR; either way one of the two reads matches.
    QColor swapped(rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255);
    EXPECT_TRUE(got == want || got == swapped)
        << "the red day's heading is " << got.name().toStdString() << "; picture: " << shot;
    EXPECT_NE(other, got) << "the day before is coloured too; picture: " << shot;
    printf("Special days picture: %s\n", shot.c_str());
}

} // namespace
