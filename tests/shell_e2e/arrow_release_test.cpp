// An arrow key held down and then let go, in the running program's window:
// the key is pressed, the program handles it while it is still down (as a
// person holding the key makes it), and only then released. The boxes keep
// still while the key is down and show the cursor's record once it is up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture.h"
#include "model/change_hooks.h"
#include "model/timer_ids.h"
#include "model/view_flags.h"
#include "model/sel_list.h"
#include "panels/infobox.h"
#include "platform/window.h"
#include "record_target.h"
#include "running_fixture.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "shell/timers.h"
#include "views/cursor.h"
#include "views/person_view.h"
#include "views/redraw.h"

#include "platform/window_internal.h"

// Qt last: its keyword macros would clash with record fields.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest/QTest>

namespace {

struct ArrowRelease : RunningProgram {
    fx::call_set c;
    dc_rec *dc = nullptr;
    void SetUp() override {
        RunningProgram::SetUp();
        move_window(main_hwnd, 20, 20, 900, 500, 1);
        c = fx::small_call(2025);
        fx::show(c.calls);
        // The list of who may take a line's day, whose caption names the
        // line, whatever list an earlier case left chosen.
        sel_list_mode = SEL_MAY_TAKE;
        dc = begin_record_target(900, 500);
        full_redraw();
        goto_cell(0, 1); // the "Med call" row's heading
        if (!infobox_hwnd || !is_visible(infobox_hwnd)) show_infobox();
        update_infobox(-100, nullptr);
        pump();
    }
    void TearDown() override {
        for (int vk = VKEY_LEFT; vk <= VKEY_DOWN; vk++) input_note_key(vk, false);
        input_note_key(VKEY_CONTROL, false);
        end_record_target(dc);
        RunningProgram::TearDown();
    }
    static QWidget *main_widget() { return win_client_widget(main_hwnd); }
    // A key event of its own time stamp: the input filter takes two events
    // of one time stamp at one address for the same event passed on.
    static void send_key(QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers mods) {
        static unsigned long stamp = 1000;
        QKeyEvent e(type, k, mods);
        e.setTimestamp(++stamp);
        QApplication::sendEvent(main_widget(), &e);
    }
    // The key goes down and the program handles it while it is held.
    static void hold(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        send_key(QEvent::KeyPress, k, mods);
        pump();
    }
    static void release(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        send_key(QEvent::KeyRelease, k, mods);
        pump();
    }
    // What the box says it shows: its caption, and the name in its name
    // field (a line's caption names the service it belongs to).
    static std::string caption() {
        char text[200] = "", name[100] = "";
        get_window_text(infobox_hwnd, text, sizeof text);
        if (infobox_item(IB_NAME) && is_visible(infobox_item(IB_NAME)))
            get_window_text(infobox_item(IB_NAME), name, sizeof name);
        return std::string(text) + (name[0] ? " - " : "") + name;
    }
    static bool shows(const char *name) { return caption().find(name) != std::string::npos; }
};

TEST_F(ArrowRelease, TheInfoBoxFollowsTheCursorOnceTheKeyIsUp) {
    ASSERT_TRUE(shows("Med call")) << caption();
    hold(Qt::Key_Down);
    ASSERT_EQ(cursor_row, 2) << "the cursor moves on the press";
    EXPECT_TRUE(arrow_held);
    EXPECT_TRUE(shows("Med call")) << "no refresh while the key is down: " << caption();
    // A second arrow held with the first: letting one go leaves the boxes
    // waiting for the other.
    hold(Qt::Key_Right);
    int col = cursor_col;
    release(Qt::Key_Right);
    EXPECT_TRUE(shows("Med call")) << "Down is still held: " << caption();
    release(Qt::Key_Down);
    EXPECT_EQ(cursor_row, 2);
    EXPECT_EQ(cursor_col, col);
    EXPECT_FALSE(arrow_held);
    EXPECT_TRUE(shows("Med night")) << "the box shows the cursor's line: " << caption();
    EXPECT_EQ(tracked_timer, (int)TIMER_ARROW_HELD) << "the availability view follows after a pause";
}

TEST_F(ArrowRelease, AKeyLetGoBeforeItIsHandledChangesNothingAfterTheStep) {
    // Pressed and released at once: the step itself refreshes, and the
    // release has nothing to catch up with.
    QTest::keyClick(main_widget(), Qt::Key_Down);
    pump();
    ASSERT_EQ(cursor_row, 2);
    EXPECT_TRUE(shows("Med night")) << caption();
    EXPECT_NE(tracked_timer, (int)TIMER_ARROW_HELD);
}

TEST_F(ArrowRelease, CtrlRightHeldInThePersonViewShowsTheNextPersonOnRelease) {
    person_table_view = 0;
    ASSERT_EQ(enter_person_view(1), 1);
    cursor_col = 1;
    cursor_row = 1;
    if (person_view != c.ann->id) {
        ASSERT_EQ(infobox_set_staff(c.ann), 1);
    }
    update_infobox(-100, nullptr);
    pump();
    ASSERT_TRUE(shows("Ann Lee")) << caption();
    hold(Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(person_view, c.bo->id) << "Ctrl+Right shows the next person";
    EXPECT_TRUE(shows("Ann Lee")) << "no refresh while the key is down: " << caption();
    release(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(shows("Bo Chen")) << "the box shows the person the view shows: " << caption();
    enter_person_view(0);
}

} // namespace
