// The in-place editor on a real X display, photographed: the sample opened
// through the program's entry under Xvfb, the cursor arrowed to a
// resident's block, "wards" typed; while the editor is open the screen is
// captured, then Enter ends it. The outer run checks what a person sees in
// the cell: the edit field's colour and dark text on it. Skips where Xvfb
// is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "model/objects.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/startup.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/inplace_edit.h"
#include "views/text_layout.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"
#include "support/files.h"
#include "support/pump.h"

#include "platform/window_internal.h"
#include "support/shown_program.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <QtTest/QTest>

namespace {

const char *const shot_env = "TARVEX_EDITOR_SHOT";

struct XvfbEditor : ScratchTest {};

// The inner run: the program on the sample, the editor open over a cell,
// the screen captured with the cell's place beside it.
TEST_F(XvfbEditor, TypeAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb editor test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    std::string path = dir + "Residents 2025.sch";
    write_all(path, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
    shown_program program(dir, 20, 20, 700, 480, path);
    ASSERT_TRUE(program.started);
    hide_infobox(1); // the edited cell, not the InfoBox beside it
    QWidget *client = win_client_widget(main_hwnd);
    pump_program();
    key_state_reset();
    auto press = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(client, k, m);
        pump_program();
    };
    for (int i = 0; i < 8; i++) press(Qt::Key_Up);
    for (int i = 0; i < 4; i++) press(Qt::Key_Left);
    press(Qt::Key_Right);
    ASSERT_EQ(cursor_col, 1);
    ASSERT_EQ(cursor_row, 1);
    bool shot = false;
    QTimer look;
    look.setInterval(50);
    int waited = 0;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (++waited > 400) {
            look.stop();
            QTest::keyClick(client, Qt::Key_Escape);
            QTest::keyClick(client, Qt::Key_Escape);
            return;
        }
        if (editor_drawing != 1 || !editor_text || strcmp(editor_text, "wards") != 0) return;
        // A few ticks more, so the screen has the editor's last paint.
        static int settle;
        if (++settle < 6) return;
        look.stop();
        QPixmap pic = QGuiApplication::primaryScreen()->grabWindow(0);
        shot = pic.save(QString::fromLocal8Bit(out), "PNG");
        rect_rec cell;
        cell_rect(cursor_col, cursor_row, &cell);
        point_rec tl{cell.left, cell.top}, br{cell.right, cell.bottom};
        client_to_screen(main_hwnd, &tl);
        client_to_screen(main_hwnd, &br);
        uint32_t want = code_color(14);
        std::string pos = std::string(out) + ".pos";
        FILE *f = fopen(pos.c_str(), "w");
        if (f) {
            fprintf(f, "%d %d %d %d %u %u %u\n", tl.x, tl.y, br.x, br.y, want & 0xFF, (want >> 8) & 0xFF,
                    (want >> 16) & 0xFF);
            fclose(f);
        }
        QTest::keyClick(client, Qt::Key_Return);
    });
    look.start();
    QTest::keyClicks(client, "wards");
    pump_program();
    look.stop();
    pump_program();
    EXPECT_TRUE(shot) << "the editor was not photographed";
}

TEST(XvfbEditorShot, OpenEditorShowsTheTypedTextOnTheEditField) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_editor");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "xvfb_editor.png", err;
    int ran = xvfb_run_inner("XvfbEditor.*", shot_env, shot.c_str(), (dir + "xvfb_editor").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    unsigned r = 0, g = 0, b = 0;
    FILE *f = fopen((shot + ".pos").c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fscanf(f, "%d %d %d %d %u %u %u", &x1, &y1, &x2, &y2, &r, &g, &b), 7);
    fclose(f);
    ASSERT_GT(x2 - x1, 10);
    // Inside the cell: mostly the edit field's colour, and dark text.
    int field = 0, dark = 0, all = 0;
    for (int y = y1 + 2; y < y2 - 1; y++)
        for (int x = x1 + 2; x < x2 - 1; x++) {
            QColor c = img.pixelColor(x, y);
            all++;
            if ((unsigned)c.red() == r && (unsigned)c.green() == g && (unsigned)c.blue() == b) field++;
            if (c.red() + c.green() + c.blue() < 200) dark++;
        }
    EXPECT_GT(field, all / 2) << "the cell is not painted as the edit field; picture: " << shot;
    EXPECT_GT(dark, 10) << "no text on the edit field; picture: " << shot;
    printf("editor picture: %s\n", shot.c_str());
}

} // namespace
