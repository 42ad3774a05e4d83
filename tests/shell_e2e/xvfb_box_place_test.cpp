// A tool box moved by the user and closed opens again where it was left, on
// a real X display with a window manager framing the windows: the box is
// shown before its procedure puts it at its saved place, while the frame is
// not known yet, and it must not come back a caption's height higher at
// every opening. Skips where Xvfb or openbox is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fixture.h"
#include "model/objects.h"
#include "model/patterns.h"
#include "panels/cpat_box.h"
#include "panels/requests_box.h"
#include "platform/window.h"
#include "shell/settings.h"
#include "views/icon_button.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"
#include "support/saved_schedule.h"

#include "platform/window_internal.h"

#include <QGuiApplication>
#include <QWidget>

#include "support/shown_program.h"

namespace {

const char *const run_env = "TARVEX_BOX_PLACE_RUN";

struct XvfbBoxPlace : ScratchTest {
    std::unique_ptr<shown_program> program;
    void TearDown() override {
        program.reset(); // the program ends before the test's files go
        ScratchTest::TearDown();
    }
    // The program shown on a small call schedule of the test's own, past
    // the beginner's gate.
    bool start_on_calls() {
        set_env("KAVRI", dir.c_str());
        fx::small_call(2025);
        std::string path = dir + "Calls 2025.sch";
        if (!save_and_clear(path)) return false;
        program = std::make_unique<shown_program>(dir, 0, 0, 640, 420, path);
        settings.skill_level = 0;
        return program->started;
    }
};

// The frame corner of a box on the screen.
QPoint frame_corner(win_rec *box) {
    return win_client_widget(box)->window()->frameGeometry().topLeft();
}

TEST_F(XvfbBoxPlace, ReopensWhereItWasLeft) {
    if (!getenv(run_env)) GTEST_SKIP() << "runs only inside the Xvfb box place test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    ASSERT_TRUE(start_on_calls());
    struct box_case {
        const char *name;
        win_rec **window;
        void (*open)();
        void (*close)();
    };
    const box_case cases[] = {
        {"holidays", &requests_hwnd[1], [] { show_holidays_dialog(); }, [] { close_holidays_dialog(); }},
        {"special requests", &requests_hwnd[0], [] { show_requests_dialog(); },
         [] { close_requests_box(0); }},
    };
    for (const box_case &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_TRUE(*c.window);
        ASSERT_TRUE(box_shown(*c.window));
        // Moved by the user, once it is framed (there is no caption to drag
        // before): the window manager frames it at the new place.
        QWidget *top = win_client_widget(*c.window)->window();
        auto framed = [&] { return top->frameGeometry() != top->geometry(); };
        ASSERT_TRUE(pump_until_seen(framed));
        const QPoint left_at(300, 420);
        top->move(left_at);
        ASSERT_TRUE(pump_until_seen([&] { return framed() && frame_corner(*c.window) == left_at; }));
        pump_settled();
        for (int opening = 1; opening <= 3; opening++) {
            c.close();
            pump_settled();
            ASSERT_FALSE(*c.window);
            c.open();
            ASSERT_TRUE(*c.window);
            ASSERT_TRUE(box_shown(*c.window));
            // The window manager's own moves come after the box is shown.
            for (int i = 0; i < 80 && frame_corner(*c.window) != left_at; i++) {
                pump_program(100000);
                plat_wait_step(25);
            }
            pump_settled();
            QPoint at = frame_corner(*c.window);
            QWidget *face = win_client_widget(*c.window)->window();
            EXPECT_EQ(at, left_at) << "opening " << opening << " put the box at " << at.x() << "," << at.y()
                                   << " (its client at " << face->geometry().x() << ","
                                   << face->geometry().y() << ")";
        }
        c.close();
        pump_settled();
    }
}

// The patterns box grows to hold its rows of day buttons, framed by the
// window manager as it is: every day of a two-week pattern lies inside the
// box at each opening.
TEST_F(XvfbBoxPlace, PatternsBoxHoldsEveryDayButton) {
    if (!getenv(run_env)) GTEST_SKIP() << "runs only inside the Xvfb box place test";
    ASSERT_TRUE(start_on_calls());
    ASSERT_TRUE(new_obj(OBJ_PATTERN, "two weeks"));
    pattern_rec *p = (pattern_rec *)found_obj;
    p->length = 14;
    cur_pattern_id = p->id;
    for (int opening = 1; opening <= 3; opening++) {
        SCOPED_TRACE(opening);
        ASSERT_EQ(show_cpat(), 1);
        ASSERT_TRUE(box_shown(cpat_hwnd));
        QWidget *face = win_client_widget(cpat_hwnd);
        auto last_inside = [&] {
            win_rec *b = get_item(cpat_hwnd, ICON_DAY_FIRST + 13);
            QWidget *w = b ? win_client_widget(b) : nullptr;
            return w && w->geometry().bottom() < face->height();
        };
        for (int i = 0; i < 80 && !last_inside(); i++) {
            pump_program(100000);
            plat_wait_step(25);
        }
        pump_settled();
        EXPECT_TRUE(last_inside()) << "the box is " << face->height() << " high";
        close_cpat();
        pump_settled();
    }
}

TEST(XvfbBoxPlaceRun, OnADesktopWithAWindowManager) {
    if (getenv(run_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb") || !xvfb_have_program("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed: no framed X display to show on";
    std::string dir = xvfb_out_dir("box_place");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string err;
    int ran = xvfb_run_inner_wm("XvfbBoxPlace.*", run_env, dir.c_str(), (dir + "box_place").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
}

} // namespace
