// Owned windows and keys as on the desktop: an owned window tells the
// desktop its owner and hands the keyboard back when it goes; Ctrl with a
// key types nothing; the key state a handler reads is the one its message
// was made with.
#include "winloop_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "platform/input.h"
#include "platform/window_internal.h"

namespace {

using OwnedKeys = WinTest;

QWindow *window_of(win_rec *w) {
    return win_client_widget(w)->window()->windowHandle();
}

TEST_F(OwnedKeys, AnOwnedWindowNamesItsOwnerAndIsADialogOrAToolWindow) {
    win_rec *owner = make_top("owner");
    const struct {
        const char *name;
        uint32_t ex_style;
        Qt::WindowType type;
    } cases[] = {
        {"an owned window", 0, Qt::Dialog},
        {"a tool box", XSTYLE_TOOLWINDOW, Qt::Tool},
    };
    for (const auto &c : cases) {
        win_rec *w = create_window(c.ex_style, rec_class(), c.name, STYLE_OVERLAPPEDWINDOW | STYLE_VISIBLE,
                                   60, 60, 100, 80, owner, 0, nullptr);
        ASSERT_NE(w, nullptr) << c.name;
        ASSERT_NE(window_of(w), nullptr) << c.name;
        EXPECT_EQ(window_of(w)->transientParent(), window_of(owner)) << c.name;
        EXPECT_EQ(win_client_widget(w)->window()->windowType(), c.type) << c.name;
        destroy_window(w);
    }
    // A window of its own has no owner to name.
    EXPECT_EQ(window_of(owner)->transientParent(), nullptr);
}

TEST_F(OwnedKeys, AnOwnedWindowThatGoesHandsTheKeyboardBackWhereItWas) {
    win_rec *owner = make_top("owner");
    win_rec *field =
        create_window(0, rec_class(), "", STYLE_CHILD | STYLE_VISIBLE, 5, 5, 50, 20, owner, 7, nullptr);
    set_focus(field);
    ASSERT_EQ(get_focus(), field);
    for (int hide : {0, 1}) {
        win_rec *box =
            create_window(XSTYLE_TOOLWINDOW, rec_class(), "box", STYLE_OVERLAPPEDWINDOW | STYLE_VISIBLE, 80,
                          80, 100, 80, owner, 0, nullptr);
        set_focus(box);
        ASSERT_EQ(get_focus(), box);
        if (hide)
            show_window(box, SHOW_HIDE);
        else
            destroy_window(box);
        EXPECT_EQ(get_focus(), field) << (hide ? "hidden" : "destroyed");
        if (hide) destroy_window(box);
    }
}

// The characters typed keys make, as the window's procedure gets them.
std::string chars_of(win_rec *w, int qt_key, Qt::KeyboardModifiers mods, const char *text) {
    drain_queue();
    rlog.got.clear();
    QKeyEvent down(QEvent::KeyPress, qt_key, mods, QString::fromUtf8(text));
    QCoreApplication::sendEvent(win_client_widget(w), &down);
    pump_until([] { return false; }, 50);
    std::string out;
    for (const logged_msg &m : rlog.got)
        if (m.w == w && (m.msg == MSG_CHAR || m.msg == MSG_SYSCHAR)) out += (char)m.wp;
    return out;
}

TEST_F(OwnedKeys, CtrlWithAKeyTypesNothingButItsControlCode) {
    win_rec *w = make_top();
    set_focus(w);
    const struct {
        const char *name;
        int key;
        Qt::KeyboardModifiers mods;
        const char *text, *typed;
    } cases[] = {
        {"=", Qt::Key_Equal, Qt::NoModifier, "=", "="},
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, "=", ""},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, "1", ""},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", "\x01"},
        {"AltGr+Q", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", "@"},
        {"Alt+V", Qt::Key_V, Qt::AltModifier, "", "v"},
    };
    for (const auto &c : cases) EXPECT_EQ(chars_of(w, c.key, c.mods, c.text), c.typed) << c.name;
}

TEST_F(OwnedKeys, AHandlerReadsTheModifiersItsKeyWasTypedWith) {
    win_rec *w = make_top();
    set_focus(w);
    drain_queue();
    int ctrl_seen = -1, ctrl_after = -1;
    rlog.handler = [&](win_rec *, unsigned msg, uintptr_t wp, intptr_t, intptr_t *) {
        if (msg == MSG_KEYDOWN && wp == 'S') ctrl_seen = (key_state(VKEY_CONTROL) & 0x8000) != 0;
        return false;
    };
    QKeyEvent down(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString());
    QCoreApplication::sendEvent(win_client_widget(w), &down);
    // Ctrl is let go before the program takes the key from its queue.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, QString());
    QCoreApplication::sendEvent(win_client_widget(w), &up);
    input_note_key(VKEY_CONTROL, false);
    input_note_mods(0);
    EXPECT_TRUE(pump_until([&] { return ctrl_seen >= 0; }));
    EXPECT_EQ(ctrl_seen, 1);
    // Outside the handling of input, the key state is the keyboard's now.
    ctrl_after = (key_state(VKEY_CONTROL) & 0x8000) != 0;
    EXPECT_EQ(ctrl_after, 0);
    rlog.handler = nullptr;
}

} // namespace
