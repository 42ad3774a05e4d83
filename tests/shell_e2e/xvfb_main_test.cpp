// The main window on a real X display, photographed: the program is started
// through its own entry on a small block schedule under Xvfb, its window
// shown with the block schedule's menu bar, and the screen captured. The
// outer run checks what a person would see: the menu bar's texts drawn
// (not an empty strip) and the view's background below the page's grid.
// Skips where Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "fixture.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "schedfile/writer.h"
#include "panels/infobox.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/startup.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"
#include "support/saved_schedule.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "paint_count.h"
#include "support/files.h"
#include "support/pump_until.h"

namespace {

const char *const shot_env = "TARVEX_MAIN_SHOT";

struct XvfbMain : ScratchTest {};

// The inner run: the program on the fixture, its loop running for a while,
// then the screen and where the menu bar and the view lie.
TEST_F(XvfbMain, ShowAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb main-window test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    fx::small_block(2025);
    std::string path = dir + "Residents 2025.sch";
    ASSERT_TRUE(save_and_clear(path));

    ASSERT_TRUE(app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL));
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    ASSERT_NE(main_hwnd, nullptr);
    // The InfoBox opens at start over the view; this picture is of the
    // main window alone.
    hide_infobox(1);
    move_window(main_hwnd, 20, 20, 700, 480, 1);
    // Each wait below is for what the photograph looks at, up to 30 s on a
    // loaded machine, the program's loop running meanwhile.
    QWidget *top = win_client_widget(main_hwnd)->window();
    QMenuBar *bar = top->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr) << "the window has no menu bar";
    // The view and the menu bar drawn on the exposed window: the view's
    // widget shows the image once the window's own paint has drawn it.
    static int painted;
    painted = main_paints;
    PaintCount view_shown, bar_shown;
    view_shown.armed = [] { return main_paints != painted; };
    win_client_widget(main_hwnd)->installEventFilter(&view_shown);
    bar->installEventFilter(&bar_shown);
    invalidate_rect(main_hwnd, nullptr, 1);
    bar->update();
    auto exposed = [top] { return top->windowHandle() && top->windowHandle()->isExposed(); };
    EXPECT_TRUE(pump_until_seen([&] { return exposed() && view_shown.n > 0 && bar_shown.n > 0; }))
        << "the window was not shown and painted";
    win_client_widget(main_hwnd)->removeEventFilter(&view_shown);
    bar->removeEventFilter(&bar_shown);
    QPoint b0 = bar->mapToGlobal(QPoint(0, 0));
    point_rec view{0, 0};
    client_to_screen(main_hwnd, &view);
    // The File menu dropped down, brought up to date as it opens, and drawn.
    ASSERT_FALSE(bar->actions().isEmpty());
    QMenu *file = bar->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    PaintCount file_shown;
    file->installEventFilter(&file_shown);
    bar->setActiveAction(bar->actions().first());
    pump_until_seen([&] {
        return file->isVisible() && file->windowHandle() && file->windowHandle()->isExposed() &&
               file_shown.n > 0;
    });
    file->removeEventFilter(&file_shown);
    ASSERT_TRUE(file->isVisible()) << "the File menu did not drop down";
    EXPECT_GT(file_shown.n, 0) << "the File menu was not painted";
    QRect drop(file->mapToGlobal(QPoint(0, 0)), file->size());
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(out), "PNG"));
    ASSERT_TRUE(write_shot_pos(out, {b0.x(), b0.y(), bar->width(), bar->height(), view.x, view.y, drop.x(),
                                     drop.y(), drop.width(), drop.height()}));
    file->hide();
    app_finish();
    clear_schedule();
}

TEST(XvfbMainShot, MainWindowShowsItsMenuBarOnXDisplay) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_main");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "xvfb_main.png", err;
    int ran = xvfb_run_inner("XvfbMain.*", shot_env, shot.c_str(), (dir + "xvfb_main").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    int bx = 0, by = 0, bw = 0, bh = 0, vx = 0, vy = 0, dx = 0, dy = 0, dw = 0, dh = 0;
    ASSERT_TRUE(read_shot_pos(shot, {&bx, &by, &bw, &bh, &vx, &vy, &dx, &dy, &dw, &dh})) << shot;
    ASSERT_GT(bw, 300);
    ASSERT_GT(bh, 10);
    EXPECT_LE(by + bh, vy) << "the menu bar lies above the view";
    // The bar's left half holds the eight menu names: dark text on a light
    // bar, so it has many colours and some of them dark.
    std::set<QRgb> colours;
    int dark = 0;
    for (int y = by; y < by + bh; y++)
        for (int x = bx; x < bx + bw / 2; x++) {
            QColor c = img.pixelColor(x, y);
            colours.insert(c.rgb());
            dark += c.lightness() < 100;
        }
    EXPECT_GT(colours.size(), 8u) << "the menu bar is an empty strip";
    EXPECT_GT(dark, 50) << "no menu text on the bar";
    // The view beside the drop-down, below the small page's grid, shows one
    // even colour, not the screen behind it. Looked at right of the
    // drop-down, whose width follows the recent file's path.
    ASSERT_LT(dx + dw + 40, bx + bw) << "the File menu covers the view";
    int beside = (dx + dw + bx + bw) / 2;
    QColor view = img.pixelColor(beside, vy + 300);
    EXPECT_EQ(img.pixelColor(beside, vy + 400), view);
    EXPECT_GT(view.lightness(), 100) << "the view is not painted";
    // The File menu lies over the view below its title, with its items' texts.
    ASSERT_GT(dh, 100) << "the File menu holds its items";
    EXPECT_GE(dy, by + bh - 2);
    int ink = 0;
    for (int y = dy; y < dy + dh && y < img.height(); y++)
        for (int x = dx; x < dx + dw && x < img.width(); x++) ink += img.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(ink, 200) << "no item texts in the File menu";
}

} // namespace
