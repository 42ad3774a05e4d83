// The cell menu of a call page on a real X display, photographed: the
// program started through its own entry under Xvfb, a small call schedule
// drawn, a real right click on a day cell of "Med call"; once the menu is
// on the screen it is captured and its texts written beside the picture,
// then the extra-pay item is chosen with its letter. The outer run checks
// what a person sees: the menu's texts in their order, a menu drawn over the
// grid, and the day flagged afterwards. Skips where Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fixture.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "shell/day_flags.h"
#include "shell/mainwin.h"
#include "shell/paths.h"
#include "shell/startup.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"
#include "support/files.h"
#include "support/pump.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

namespace {

const char *const shot_env = "TARVEX_POPUP_SHOT";

struct XvfbPopup : ScratchTest {};

// The inner run: the program on a call schedule, the cell menu opened by a
// right click, the screen captured while the menu is up.
TEST_F(XvfbPopup, RightClickAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb popup test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    intptr_t (*saved_welcome)() = startup_dialog_run;
    startup_dialog_run = [] { return (intptr_t)-1; };
    ASSERT_TRUE(app_start("", SHOW_NORMAL));
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    move_window(main_hwnd, 20, 20, 760, 520, 1);
    QWidget *client = win_client_widget(main_hwnd);
    for (int i = 0;
         i < 1200 && !(client->window()->windowHandle() && client->window()->windowHandle()->isExposed());
         i++) {
        pump_program();
        plat_wait_step(25);
    }
    fx::call_set c = fx::small_call(2025);
    c.calls->jd = day_number(6, 1, 2025);
    c.calls->ndays = c.calls->cols = 14;
    fx::show(c.calls);
    full_redraw();
    for (int i = 0; i < 20; i++) {
        pump_program();
        plat_wait_step(10);
    }
    // The centre of the third day cell of the first row (Med call).
    rect_rec r;
    rel_coords++;
    cell_rect(3, 1, &r);
    rel_coords--;
    QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    bool shot = false;
    std::string seen;
    QTimer look;
    look.setInterval(50);
    int waited = 0, settle = 0;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget *menu = QApplication::activePopupWidget();
        if (++waited > 400) {
            look.stop();
            if (menu) end_menu();
            return;
        }
        if (!menu || !menu->isVisible()) return;
        if (++settle < 6) return; // a few ticks more, so the screen has the menu's paint
        look.stop();
        QPixmap pic = QGuiApplication::primaryScreen()->grabWindow(0);
        shot = pic.save(QString::fromLocal8Bit(out), "PNG");
        menu_rec *m = open_popup_menu();
        for (int i = 0; m && i < get_menu_item_count(m); i++) {
            char t[200];
            get_menu_string(m, (unsigned)i, t, sizeof t, MENU_BYPOSITION);
            seen += std::string(t) + "\n";
        }
        QRect g = menu->geometry();
        std::string pos = std::string(out) + ".txt";
        if (FILE *f = fopen(pos.c_str(), "w")) {
            fprintf(f, "%d %d %d %d\n%s", g.left(), g.top(), g.right(), g.bottom(), seen.c_str());
            fclose(f);
        }
        QTest::keyClick(menu, Qt::Key_P); // "Extra &pay / moonlight"
    });
    look.start();
    QTest::mouseClick(client, Qt::RightButton, Qt::NoModifier, at);
    for (int i = 0; i < 40; i++) {
        pump_program();
        plat_wait_step(10);
    }
    look.stop();
    EXPECT_TRUE(shot) << "the menu was not photographed";
    EXPECT_EQ(cursor_col, 3);
    EXPECT_EQ(cursor_row, 1);
    int day = column_day_index(3);
    EXPECT_TRUE(c.med_call->xpay && (c.med_call->xpay->v[day] & DF_EXTRA_PAY))
        << "the chosen item flags the day";
    app_finish();
    startup_dialog_run = saved_welcome;
    clear_schedule();
}

TEST(XvfbPopupShot, RightClickOnACallCellShowsItsMenuOverTheGrid) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_popup");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "xvfb_popup.png", err;
    int ran = xvfb_run_inner("XvfbPopup.*", shot_env, shot.c_str(), (dir + "xvfb_popup").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    std::string text = read_file(shot + ".txt");
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(sscanf(text.c_str(), "%d %d %d %d", &x1, &y1, &x2, &y2), 4);
    // The menu of a day cell, in its order.
    const char *want[] = {"Shift &times...",
                          "Split sh&ift...",
                          "Remote / telehealth\tCtrl+R",
                          "Extra &pay / moonlight\tCtrl+E",
                          "Vac / PTO credit",
                          "Lock assignment\tCtrl+L",
                          "Repeat from here on...",
                          "Highlight:",
                          "&Begin staffing shift"};
    size_t at = 0;
    for (const char *w : want) {
        size_t found = text.find(std::string(w) + "\n", at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << w << "\n" << text;
        if (found != std::string::npos) at = found;
    }
    // The menu is drawn: its area holds light background and dark text.
    ASSERT_GT(x2 - x1, 100);
    ASSERT_GT(y2 - y1, 200);
    int light = 0, dark = 0, all = 0;
    for (int y = y1 + 2; y < y2 - 1 && y < img.height(); y++)
        for (int x = x1 + 2; x < x2 - 1 && x < img.width(); x++) {
            QColor c = img.pixelColor(x, y);
            all++;
            if (c.red() + c.green() + c.blue() > 600) light++;
            if (c.red() + c.green() + c.blue() < 200) dark++;
        }
    EXPECT_GT(light, all / 2) << "no menu background; picture: " << shot;
    EXPECT_GT(dark, 200) << "no menu text; picture: " << shot;
    printf("popup picture: %s\n", shot.c_str());
}

} // namespace
