// The queue delivers in the desktop's order, loops nest, timers and quit
// behave as the program's loops expect.
#include "winloop_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/input.h"
#include "platform/window_internal.h"
#include "support/clock.h"

// A key press as the user's keyboard would deliver it to a window.
static void real_key(win_rec *w, int qt_key, const char *text) {
    // sendEvent calls the widget's handler before it returns, so the key message is already queued
    // when the test goes on. The text is what Qt reports as typed; keys such as F5 and Left pass
    // an empty one.
    QKeyEvent down(QEvent::KeyPress, qt_key, Qt::NoModifier, QString::fromLatin1(text));
    QCoreApplication::sendEvent(win_client_widget(w), &down);
}

TEST_F(WinTest, DeliveryOrderIsSentPostedInputPaintTimer) {
    win_rec *w = make_top();
    drain_queue();
    rlog.got.clear();
    const unsigned A = MSG_USER + 1, B = MSG_USER + 2, C = MSG_USER + 3;
    test_clock clock;
    set_timer(w, 7, 1);
    // Being due before the key, the paint and the posts exist, the timer can come last only
    // because of its rank, not because it was late.
    clock.advance(5); // the timer is due from here on
    real_key(w, Qt::Key_Q, "q");
    post_message(w, A, 0, 0); // posted after the key arrived, still taken before it
    rect_rec r{0, 0, 10, 10};
    invalidate_rect(w, &r, 0);
    send_message(w, B, 0, 0); // a send runs at once
    post_message(w, C, 0, 0);
    ASSERT_TRUE(pump_until([] { return rlog.count(MSG_TIMER) > 0; }));
    kill_timer(w, 7);
    // B was logged inside send_message, before the pump ran. A and C keep their posting order and
    // both pass the earlier key. MSG_CHAR, made only when MSG_KEYDOWN is translated, still goes
    // ahead of the waiting paint.
    std::vector<unsigned> want{B, A, C, MSG_KEYDOWN, MSG_CHAR, MSG_PAINT, MSG_TIMER};
    EXPECT_EQ(rlog.numbers(w), want);
}

TEST_F(WinTest, QuitComesAfterPostedMessagesWithItsCode) {
    win_rec *w = make_top();
    drain_queue();
    post_message(w, MSG_USER + 5, 1, 2);
    post_quit_message(3);
    msg_rec m;
    ASSERT_EQ(get_message(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, (unsigned)MSG_USER + 5);
    EXPECT_EQ(m.wparam, 1u);
    EXPECT_EQ(m.lparam, 2);
    // The 0 is what ends a get_message loop; the record is filled in all the same, with the exit
    // code in wparam.
    ASSERT_EQ(get_message(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.message, (unsigned)MSG_QUIT);
    EXPECT_EQ(m.wparam, 3u);
}

TEST_F(WinTest, NestedModalLoopInsideProcedure) {
    win_rec *w = make_top("outer");
    win_rec *other = make_top("other");
    drain_queue();
    rlog.got.clear();
    const unsigned OPEN = MSG_USER + 10, INSIDE = MSG_USER + 11, AFTER = MSG_USER + 12;
    // The handler stays installed when the test body returns, so it uses statics and its own copy
    // of w, never the body's locals. Statics outlive a run, hence the reset below.
    static bool loop_done;
    static int depth_seen;
    loop_done = false;
    depth_seen = 0;
    rlog.handler = [w](win_rec *win, unsigned msg, uintptr_t wp, intptr_t, intptr_t *) {
        if (win == w && msg == OPEN) {
            // The modal loop of a dialog: the program's own get/dispatch,
            // until the end condition that a timer sets.
            set_timer(w, 20, 30);
            msg_rec m;
            // loop_done is tested first: once the timer has set it, another get_message could
            // block with nothing left to arrive.
            while (!loop_done && get_message(&m, nullptr, 0, 0)) {
                translate_message(&m);
                // This enters the handler again while OPEN is still being handled; the timer
                // branch below runs in that inner call.
                dispatch_message(&m);
            }
            return true;
        }
        if (win == w && msg == MSG_TIMER && wp == 20) {
            kill_timer(w, 20);
            loop_done = true;
            return true;
        }
        // Stays 0 if INSIDE is handled only after the nested loop has ended.
        if (msg == INSIDE) depth_seen = loop_done ? 0 : 1;
        return false;
    };
    post_message(w, OPEN, 0, 0);
    post_message(other, INSIDE, 0, 0); // waits behind OPEN: handled by the nested loop
    post_message(w, AFTER, 0, 0);
    // The condition is not looked at again until the dispatch of OPEN returns, so MSG_TIMER is in
    // the log by then although AFTER came before it.
    ASSERT_TRUE(pump_until([] { return rlog.count(MSG_USER + 12) > 0; }));
    EXPECT_EQ(depth_seen, 1);
    std::vector<unsigned> seq;
    for (unsigned n : rlog.numbers())
        if (n == OPEN || n == INSIDE || n == AFTER || n == MSG_TIMER) seq.push_back(n);
    std::vector<unsigned> want{OPEN, INSIDE, AFTER, MSG_TIMER};
    // AFTER is also taken by the nested loop, before the timer ends it.
    EXPECT_EQ(seq, want);
}

TEST_F(WinTest, TimersRestartOnSetAndFireOncePerWait) {
    win_rec *w = make_top();
    drain_queue();
    rlog.got.clear();
    test_clock clock;
    set_timer(w, 11, 10);
    clock.advance(60); // several periods pass while the program is busy
    ASSERT_TRUE(pump_until([] { return rlog.count(MSG_TIMER) >= 1; }));
    // Six periods of 10 have passed, yet one message arrives: missed periods are not made up.
    EXPECT_EQ(rlog.count(MSG_TIMER), 1);
    EXPECT_TRUE(timer_running(w, 11));
    EXPECT_EQ(kill_timer(w, 11), 1);
    // The result tells whether there was a timer to stop, so a second kill gives 0.
    EXPECT_EQ(kill_timer(w, 11), 0);
    rlog.got.clear();
    set_timer(w, 12, 1000);
    set_timer(w, 12, 5); // restarting replaces the period
    // Enough for the period of 5 but far short of 1000, so a message shows that the second call
    // replaced the first.
    clock.advance(5);
    ASSERT_TRUE(pump_until([] { return rlog.count(MSG_TIMER) >= 1; }, 500));
    kill_timer(w, 12);
    EXPECT_EQ(rlog.got.back().wp, 12u);
}

TEST_F(WinTest, PeekByWindowAndRangeAndPurge) {
    win_rec *a = make_top("a");
    win_rec *b = make_top("b");
    drain_queue();
    post_message(a, MSG_USER + 1, 0, 0);
    post_message(b, MSG_USER + 2, 0, 0);
    post_message(a, MSG_COMMAND, 5, 0);
    msg_rec m;
    ASSERT_EQ(peek_message(&m, b, 0, 0, PEEK_NOREMOVE), 1);
    EXPECT_EQ(m.message, (unsigned)MSG_USER + 2);
    // The range of one number passes over the two older messages and takes only the command.
    ASSERT_EQ(peek_message(&m, nullptr, MSG_COMMAND, MSG_COMMAND, PEEK_REMOVE), 1);
    EXPECT_EQ(m.wparam, 5u);
    EXPECT_EQ(peek_message(&m, nullptr, MSG_COMMAND, MSG_COMMAND, PEEK_REMOVE), 0);
    // Of the two messages posted to a, the command is already gone, so one is purged; the 0, 0
    // range sets no limit. What remains is b's message, which the peek left in place.
    EXPECT_EQ(purge_messages(a, 0, 0), 1);
    EXPECT_EQ(queue_length(), 1);
    real_key(b, Qt::Key_Left, "");
    real_key(b, Qt::Key_Left, "");
    // Two presses are waiting and the answer is still 1: it is a yes or no, not a count.
    EXPECT_EQ(key_down_waiting(VKEY_LEFT), 1);
    EXPECT_EQ(key_down_waiting(VKEY_RIGHT), 0);
    EXPECT_EQ(purge_messages(nullptr, MSG_KEYFIRST, MSG_KEYLAST), 2);
    EXPECT_EQ(key_down_waiting(VKEY_LEFT), 0);
    drain_queue();
}

TEST_F(WinTest, TranslateMakesCharactersWithControlCodes) {
    win_rec *w = make_top();
    drain_queue();
    rlog.got.clear();
    // The event carries no text, so the character 1 expected below has to come from the key and
    // Ctrl: 'A' is 65, less 64.
    QKeyEvent ctrl_a(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString());
    QCoreApplication::sendEvent(win_client_widget(w), &ctrl_a);
    real_key(w, Qt::Key_Return, "\r");
    real_key(w, Qt::Key_F5, "");
    // Draining also translates and dispatches, otherwise no MSG_CHAR would reach the log.
    drain_queue();
    std::vector<std::pair<unsigned, uintptr_t>> got;
    for (const logged_msg &m : rlog.got)
        if (m.msg == MSG_KEYDOWN || m.msg == MSG_CHAR) got.push_back({m.msg, m.wp});
    // F5 gives a key message but no character.
    std::vector<std::pair<unsigned, uintptr_t>> want{{MSG_KEYDOWN, 'A'},
                                                     {MSG_CHAR, 1},
                                                     {MSG_KEYDOWN, VKEY_RETURN},
                                                     {MSG_CHAR, 13},
                                                     {MSG_KEYDOWN, VKEY_F1 + 4}};
    EXPECT_EQ(got, want);
}
