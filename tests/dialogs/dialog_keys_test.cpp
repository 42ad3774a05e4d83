// Enter, Space and Escape in dialogs, as on the desktop: Enter on a focused
// push button presses that button, Space too; Enter in a field presses the
// default button; Escape cancels. Each case types its keys into the
// control that has the focus, the way a user's keyboard does, on a real X
// display (Xvfb), where the focus is the window system's. Skips where Xvfb
// is not installed.
#include "dialog_fixture.h"
#include "xvfb_run.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "paint_count.h"
#include <string>
#include <vector>

#include "shell/ask_dialog.h"
#include "shell/prompts.h"

namespace {

struct key_case {
    const char *name;
    const char *tmpl;          // FILENEW (three buttons) or GETSTR (a field, OK, Cancel)
    std::vector<Qt::Key> keys; // typed in turn where the focus is
    intptr_t want;             // FILENEW: what ask_dialog_run answers
    int want_cancelled;        // the dialog was cancelled
};

const key_case KEY_CASES[] = {
    {"Enter on the first button, the default", "FILENEW", {Qt::Key_Return}, 1, 0},
    {"Tab, Enter presses the focused button", "FILENEW", {Qt::Key_Tab, Qt::Key_Return}, 0, 0},
    {"Tab, keypad Enter presses the focused button", "FILENEW", {Qt::Key_Tab, Qt::Key_Enter}, 0, 0},
    {"Tab, Space presses the focused button", "FILENEW", {Qt::Key_Tab, Qt::Key_Space}, 0, 0},
    {"Tab, Tab, Enter on Cancel cancels", "FILENEW", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 0, 1},
    {"Escape cancels", "FILENEW", {Qt::Key_Escape}, 0, 1},
    {"Tab, Escape cancels from another button", "FILENEW", {Qt::Key_Tab, Qt::Key_Escape}, 0, 1},
    {"Enter in the field presses OK, the default", "GETSTR", {Qt::Key_Return}, 0, 0},
    {"Tab to OK, Space presses it", "GETSTR", {Qt::Key_Tab, Qt::Key_Space}, 0, 0},
    {"Tab, Tab to Cancel, Enter presses Cancel", "GETSTR", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 0, 1},
    {"Escape in the field cancels", "GETSTR", {Qt::Key_Escape}, 0, 1},
};

const char *const keys_env = "TARVEX_DIALOG_KEYS";

struct DialogKeys : DialogTest {};

// The inner run, on the X display.
TEST_F(DialogKeys, EnterSpaceAndEscapeAsOnTheDesktop) {
    if (!getenv(keys_env)) GTEST_SKIP() << "runs only inside the Xvfb key test";
    for (const key_case &c : KEY_CASES) {
        SCOPED_TRACE(c.name);
        bool typed = false;
        while_up([&] {
            win_rec *d = active_modal_dialog();
            ASSERT_NE(d, nullptr);
            QWidget *top = win_client_widget(d)->window();
            top->activateWindow();
            for (int i = 0; i < 100 && QApplication::activeWindow() != top; i++) QTest::qWait(20);
            for (Qt::Key k : c.keys) {
                QWidget *focus = QApplication::focusWidget();
                if (!focus || focus->window() != top) {
                    // The dialog's first control has the focus as it opens.
                    for (QWidget *w : top->findChildren<QWidget *>())
                        if (w->focusPolicy() & Qt::TabFocus) {
                            w->setFocus(Qt::TabFocusReason);
                            break;
                        }
                    focus = QApplication::focusWidget();
                }
                ASSERT_NE(focus, nullptr);
                QTest::keyClick(focus, k);
                // Qt's events only: the program's messages (a key the
                // keyboard hook turned into a command) are the dialog loop's.
                settle_display();
                if (!is_window(d) || !is_visible(d)) break;
            }
            typed = true;
        });
        if (std::string(c.tmpl) == "FILENEW") {
            intptr_t got = ask_dialog_run("FILENEW");
            EXPECT_EQ(got, c.want);
        } else {
            char buf[40] = "kept";
            prompt_dialog("GETSTR", "Name", buf, sizeof buf, PROMPT_TEXT);
            if (!c.want_cancelled) {
                EXPECT_STREQ(buf, "kept"); // OK takes the field's text
            }
        }
        EXPECT_TRUE(typed);
        EXPECT_EQ(cancelled, c.want_cancelled);
        cancelled = 0;
        EXPECT_EQ(active_modal_dialog(), nullptr);
    }
}

TEST(DialogKeysShot, EnterSpaceAndEscapeOnXDisplay) {
    if (getenv(keys_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to type on";
    std::string dir = xvfb_out_dir("dialog_keys");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string err;
    ASSERT_EQ(xvfb_run_inner("DialogKeys.*", keys_env, "1", (dir + "keys").c_str(), &err), 1) << err;
}

} // namespace
