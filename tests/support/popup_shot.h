// Photographing a right-click menu of the main window on a real X display:
// the inner run starts the program with a window on the screen, right
// clicks a point of the client and, once the menu is up, captures the
// screen, writes the menu's place and texts beside the picture and picks
// an item with its key; the outer run reads the texts back and checks that
// a menu was drawn. Include after the program's own headers (Qt comes
// last).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/menu.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/pump.h"
#include "support/shown_program.h"
#include "paint_count.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

// Lets the program paint what it was asked to.
inline void settle_program() {
    pump_settled();
}

// Right clicks the client at a point; once the menu is on the screen the
// screen goes to the PNG file out and "left top right bottom" of the menu
// with its texts, one a line, to out + ".txt"; then key picks an item.
// Returns whether the menu was photographed.
inline bool right_click_menu_shot(QWidget *client, QPoint at, const char *out, Qt::Key key) {
    bool shot = false;
    QTimer look;
    look.setInterval(50);
    int waited = 0;
    // The menu's paints after it was seen on the screen: the screen has
    // the menu once one is done.
    PaintCount paints;
    QWidget *counted = nullptr;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget *menu = QApplication::activePopupWidget();
        if (++waited > 400) {
            look.stop();
            if (counted) counted->removeEventFilter(&paints);
            if (menu) end_menu();
            return;
        }
        if (!menu || !menu->isVisible() || !menu->windowHandle() || !menu->windowHandle()->isExposed())
            return;
        if (counted != menu) {
            if (counted) counted->removeEventFilter(&paints);
            counted = menu;
            paints.n = 0;
            menu->installEventFilter(&paints);
            menu->update();
            return;
        }
        if (paints.n == 0) return;
        menu->removeEventFilter(&paints);
        counted = nullptr;
        look.stop();
        QPixmap pic = QGuiApplication::primaryScreen()->grabWindow(0);
        shot = pic.save(QString::fromLocal8Bit(out), "PNG");
        std::string seen;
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
        QTest::keyClick(menu, key);
    });
    look.start();
    QTest::mouseClick(client, Qt::RightButton, Qt::NoModifier, at);
    settle_program();
    look.stop();
    return shot;
}

// The outer run's look at the picture: the texts want stand in the menu in
// their order, and the menu's area (at least min_height high) holds light
// background and dark text.
inline void expect_menu_shot(const std::string &shot, const char *const *want, size_t count,
                             int min_height = 200) {
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    std::string text = read_file(shot + ".txt");
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(sscanf(text.c_str(), "%d %d %d %d", &x1, &y1, &x2, &y2), 4);
    size_t at = 0;
    for (size_t i = 0; i < count; i++) {
        size_t found = text.find(std::string(want[i]) + "\n", at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << want[i] << "\n" << text;
        if (found != std::string::npos) at = found;
    }
    ASSERT_GT(x2 - x1, 100);
    ASSERT_GT(y2 - y1, min_height);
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
}
