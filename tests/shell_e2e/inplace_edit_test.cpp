// The in-place editor through real keys: key events go to the main
// window's widget, become the program's messages, and the editor's own
// loop takes them. Each case types its keys first and then runs the
// editor, which takes them in order; a safety timer accepts the edit when
// the keys left it open, so a broken case fails instead of hanging.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/term.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "running_fixture.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "views/inplace_edit.h"
#include "views/text_layout.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

struct InplaceEdit : RunningProgram {
    void SetUp() override {
        RunningProgram::SetUp();
        key_state_reset(); // no button an earlier test left down
    }
    QWidget *client() { return win_client_widget(main_hwnd); }

    void type(const char *s) { QTest::keyClicks(client(), s); }
    void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(client(), k, mods); }

    // Runs the editor on start over the waiting keys; returns the text.
    std::string edit(const char *start = "", int size = 100, bool *still_open = nullptr) {
        char buf[200] = {0};
        strncpy(buf, start, sizeof buf - 1);
        bool timed_out = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timed_out = true;
            post_message(main_hwnd, MSG_COMMAND, 1, 0);
        });
        guard.start(3000);
        set_focus(main_hwnd);
        edit_text_inplace(buf, 100, 60, size, 15, 14, EDIT_ALIGN_CENTRE, 0, 0);
        if (still_open) *still_open = timed_out;
        return buf;
    }
};

TEST_F(InplaceEdit, CaretAndScriptMarks) {
    struct Case {
        const char *name, *typed;
        int enters;
        const char *text;
        bool open;
    } cases[] = {
        // ^ opens an empty group with the caret inside; the first Enter
        // leaves the group, the second accepts.
        {"superscript", "^2", 2, "^{2}", false},
        {"one Enter only leaves the group", "^2", 1, "^{2}", true},
        // ^ twice is the literal mark.
        {"literal", "^^", 1, "^^", false},
        {"subscript", "x_1", 2, "x_{1}", false},
        {"braces are escaped", "a{b", 1, "a\\{b", false},
    };
    for (const Case &c : cases) {
        type(c.typed);
        for (int i = 0; i < c.enters; i++) press(Qt::Key_Return);
        bool open = false;
        EXPECT_EQ(edit("", 100, &open), c.text) << c.name;
        EXPECT_EQ(open, c.open) << c.name;
        if (!c.open) {
            EXPECT_EQ(editor_end_reason, EDIT_END_ENTER) << c.name;
        }
        EXPECT_EQ(cancelled, 0) << c.name;
    }
}

TEST_F(InplaceEdit, EscapeRestoresThenCancels) {
    type("x");
    press(Qt::Key_Escape);
    bool open = false;
    EXPECT_EQ(edit("ICU", 100, &open), "ICU") << "the first Escape puts the start text back";
    EXPECT_TRUE(open) << "and the editor stays open";

    type("x");
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(edit("ICU"), "");
    EXPECT_EQ(cancelled, 5);
    EXPECT_EQ(editor_end_reason, EDIT_END_DONE);
}

TEST_F(InplaceEdit, BoldAtCaretAndOverSelectedWord) {
    press(Qt::Key_B, Qt::ControlModifier);
    type("ab");
    press(Qt::Key_Return);
    EXPECT_EQ(edit(), "\\Bo/ab");

    // "ab cd ef": the caret to just after "cd", Ctrl+Shift+Left selects it.
    type("ab cd ef");
    press(Qt::Key_Left, Qt::ControlModifier);
    press(Qt::Key_Left);
    press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_B, Qt::ControlModifier);
    press(Qt::Key_Return);
    EXPECT_EQ(edit(), "ab \\Bo/cd\\bo/ ef");
}

TEST_F(InplaceEdit, FullTextOverwritesItsLastCharacter) {
    std::string full(100, 'a');
    type("b");
    press(Qt::Key_Return);
    std::string out = edit(full.c_str());
    EXPECT_EQ(out.size(), 100u);
    EXPECT_EQ(out.back(), 'b');
    EXPECT_EQ(out.substr(0, 99), std::string(99, 'a'));
}

TEST_F(InplaceEdit, NestingTooDeep) {
    msgbox_clear();
    // Seven groups nest (Ctrl+U opens a superscript); an eighth, at depth 7, is refused.
    for (int i = 0; i < 8; i++) press(Qt::Key_U, Qt::ControlModifier);
    type("2");
    for (int i = 0; i < 8; i++) press(Qt::Key_Return);
    std::string out = edit();
    EXPECT_EQ(out, "^{^{^{^{^{^{^{2}}}}}}}");
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(msgbox_shown_count() - 1), "nesting too deep");
}

TEST_F(InplaceEdit, KeysThatLeaveTheEditor) {
    struct Case {
        const char *name;
        Qt::Key key;
        int reason;
    } cases[] = {
        {"Down", Qt::Key_Down, EDIT_END_DOWN},
        {"Up", Qt::Key_Up, EDIT_END_UP},
        {"Tab", Qt::Key_Tab, EDIT_END_TAB},
    };
    for (const Case &c : cases) {
        type("Wa");
        press(c.key);
        EXPECT_EQ(edit(), "Wa") << c.name << ": the text stays for the cell entry";
        EXPECT_EQ(editor_end_reason, c.reason) << c.name;
        EXPECT_EQ(editor_forward, 1) << c.name << ": the key waits to be passed on";
        EXPECT_EQ(editor_last_msg.message, (unsigned)MSG_KEYDOWN) << c.name;
        editor_forward = 0;
    }
    // Without a match, Right at the end of the text does nothing.
    type("Wa");
    press(Qt::Key_Right);
    bool open = false;
    edit("", 100, &open);
    EXPECT_TRUE(open);
}

TEST_F(InplaceEdit, DeletingMarkup) {
    struct Case {
        const char *name, *start;
        int lefts;
        Qt::Key key;
        const char *text;
    } cases[] = {
        {"Backspace after a group's brace keeps its contents", "^{2}", 0, Qt::Key_Backspace, "2"},
        {"Delete on a bold switch takes its off switch too", "\\Bo/ab\\bo/", 2, Qt::Key_Delete, "ab"},
        {"Backspace on a plain character", "abc", 0, Qt::Key_Backspace, "ab"},
        {"Ctrl+End deletes to the end of the line", "abcd", 2, Qt::Key_End, "ab"},
    };
    for (const Case &c : cases) {
        for (int i = 0; i < c.lefts; i++) press(Qt::Key_Left);
        if (c.key == Qt::Key_Delete) press(Qt::Key_Home);
        press(c.key, c.key == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
        press(Qt::Key_Return);
        EXPECT_EQ(edit(c.start), c.text) << c.name;
    }
}

} // namespace
