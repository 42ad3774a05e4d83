// The tutorial's windows, the font box and the date picker on a real X
// display, photographed: the chooser "DEMAIN", the text panel "DINB" over a
// tutorial that plays on the sample schedule, the "FONT" box, and the
// month picker dropped under a date field. Each picture is taken once the
// window is mapped, exposed and painted. The outer run checks that every
// picture was taken and that the picker lies under its field.
// Skips where Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/text.h"
#include "panels/toolbox.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/date_picker.h"
#include "shell/dispatch.h"
#include "shell/font_box.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/tutorial.h"
#include "schedfile/save.h"
#include "running_fixture.h"
#include "shell/commands_file.h"
#include "support/files.h"
#include "xvfb_run.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include "paint_count.h"
#include "support/pump_until.h"

namespace {

const char *const shot_env = "TARVEX_TUTORIAL_SHOT";

intptr_t host_proc(win_rec *, unsigned, uintptr_t, intptr_t) {
    return 0;
}

struct XvfbTutorial : RunningProgram {
    std::string out;
    void SetUp() override {
        RunningProgram::SetUp();
        const char *o = getenv(shot_env);
        out = o ? o : "";
        if (out.empty()) return;
        std::string path = dir + "Residents 2025.sch";
        write_all(path, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
        write_all(dir + "resident.sch", read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
        ASSERT_EQ(file_open_schedule(path.c_str()), 1);
        move_window(main_hwnd, 20, 20, 760, 540, 1);
        pump_program();
        str_set(dir.substr(0, dir.size() - 1).c_str(), &tut_dir);
    }
    void TearDown() override {
        if (tutorial_playing) tutorial_break();
        if (tutorial_chooser) end_dialog(tutorial_chooser, 0);
        tutorial_chooser = nullptr;
        RunningProgram::TearDown();
    }
    // Waits until the window is shown and painted, then photographs the screen.
    bool photograph(win_rec *w, const char *name) {
        if (!w || !wait_shown_painted(win_client_widget(w), 30000, [] { pump_program(); })) return false;
        settle_display();
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        return shot.save(QString::fromStdString(out + name), "PNG");
    }
};

TEST_F(XvfbTutorial, ShowAndCapture) {
    if (out.empty()) GTEST_SKIP() << "runs only inside the Xvfb tutorial test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));

    do_command(CMD_TUTORIALS, 0);
    pump_program();
    ASSERT_NE(tutorial_chooser, nullptr);
    EXPECT_TRUE(photograph(tutorial_chooser, "demain.png"));

    // A tutorial plays on the sample; its text panel is photographed over it.
    write_all(dir + "block.tut",
              "\\-Or\n\\mc1 2 0 0\n\\b00\n\\b01\n\"This is the block schedule: each row is a resident, each "
              "column a block. Click a cell and type a rotation to place the resident.\"\n");
    tut_pace = 0.95f;
    bool shot_panel = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!tutorial_panel || shot_panel) return;
        shot_panel = true;
        look.stop();
        EXPECT_TRUE(photograph(tutorial_panel, "dinb.png"));
        send_dlg_command(tutorial_panel, 602, 0);
    });
    look.start();
    QWidget *b = get_item(tutorial_chooser, 702)->frame;
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    EXPECT_TRUE(pump_until_seen([&] { return shot_panel && !tutorial_playing; }));
    EXPECT_TRUE(shot_panel);
    if (tutorial_chooser) end_dialog(tutorial_chooser, 0);
    tutorial_chooser = nullptr;
    pump_program();

    do_command(CMD_FONT, 0);
    pump_program();
    EXPECT_TRUE(photograph(font_box_hwnd, "font.png"));
    font_box_close();

    // The picker under the field of a box.
    win_rec *host = create_dialog("GETSTR", main_hwnd, host_proc, 0);
    ASSERT_NE(host, nullptr);
    move_window(host, 200, 150, 320, 90, 1);
    pump_program();
    set_dlg_item_text(host, 11, "3/10/2026");
    rect_rec field{}, picker{};
    bool shot_picker = false;
    QTimer look2;
    look2.setInterval(20);
    QObject::connect(&look2, &QTimer::timeout, [&] {
        if (!picker_hwnd || shot_picker) return;
        shot_picker = true;
        look2.stop();
        EXPECT_TRUE(photograph(picker_hwnd, "picker.png"));
        get_window_rect(get_item(host, 11), &field);
        get_window_rect(picker_hwnd, &picker);
        picker_escape();
    });
    look2.start();
    int day = 10661; // 10 March 2026
    pick_date(host, 11, &day, 0, 0, 0);
    EXPECT_TRUE(shot_picker);
    end_dialog(host, 0);
    if (FILE *f = fopen((out + "picker.pos").c_str(), "w")) {
        fprintf(f, "%d %d %d %d\n", field.left, field.bottom, picker.left, picker.top);
        fclose(f);
    }
}

TEST(XvfbTutorialShot, WindowsLookAsTheyShouldOnXDisplay) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_tutorial");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string err;
    int ran = xvfb_run_inner("XvfbTutorial.*", shot_env, dir.c_str(), (dir + "xvfb_tutorial").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    for (const char *name : {"demain.png", "dinb.png", "font.png", "picker.png"}) {
        QImage img(QString::fromStdString(dir + name));
        EXPECT_FALSE(img.isNull()) << name << " was not taken (pictures in " << dir << ")";
    }
    int fl = 0, fb = 0, pl = 0, pt = 0;
    FILE *f = fopen((dir + "picker.pos").c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fscanf(f, "%d %d %d %d", &fl, &fb, &pl, &pt), 4);
    fclose(f);
    EXPECT_GE(pt, fb - 2) << "the picker drops under its field";
    EXPECT_NEAR(pl, fl, 40) << "the picker starts at the field's left";
    printf("pictures in %s\n", dir.c_str());
}

} // namespace
