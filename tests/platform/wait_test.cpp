// The waiting step: it delivers what is pending and keeps to its bound.
#include <gtest/gtest.h>

#include <QTimer>

#include "platform/system.h"
#include "platform/wait.h"
#include "winloop_fixture.h"

// A step with nothing pending returns after about its bound, not at once
// (a spinning wait) and not never (a wait that blocks for good).
TEST(wait_step, returns_within_its_bound_when_idle) {
    uint32_t t0 = plat_tick_count();
    int steps = 0;
    while (plat_tick_count() - t0 < 200 && steps < 1000) {
        plat_wait_step(50);
        steps++;
    }
    EXPECT_GE(plat_tick_count() - t0, 200u);
    EXPECT_LT(steps, 100); // about four steps; a spinning step would run thousands
}

// Something that arrives during a step is handled inside it.
TEST(wait_step, delivers_an_event_that_arrives) {
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    uint32_t t0 = plat_tick_count();
    while (!fired && plat_tick_count() - t0 < 5000) plat_wait_step(1000);
    EXPECT_TRUE(fired);
    EXPECT_LT(plat_tick_count() - t0, 1000u);
}

TEST(wait_step, zero_and_negative_do_not_block) {
    uint32_t t0 = plat_tick_count();
    plat_wait_step(0);
    plat_wait_step(-5);
    EXPECT_LT(plat_tick_count() - t0, 1000u);
}

// The program's own messages are dispatched during a wait: a posted
// message and a window timer reach the window procedure while, say, a
// transfer waits for its reply.
using wait_step_messages = WinTest;

TEST_F(wait_step_messages, posted_messages_and_timers_reach_their_window) {
    win_rec *w = make_top("waiting");
    drain_queue();
    rlog.got.clear();
    post_message(w, MSG_USER + 7, 1, 2);
    set_timer(w, 41, 30);
    uint32_t t0 = plat_tick_count();
    while ((!rlog.count(MSG_USER + 7) || !rlog.count(MSG_TIMER)) && plat_tick_count() - t0 < 3000)
        plat_wait_step(500);
    kill_timer(w, 41);
    EXPECT_EQ(rlog.count(MSG_USER + 7), 1);
    EXPECT_GE(rlog.count(MSG_TIMER), 1);
    // The timer ended its step when due, not the step's full 500 ms.
    EXPECT_LT(plat_tick_count() - t0, 400u);
}

// A quit asked for inside a wait is left for the main loop.
TEST_F(wait_step_messages, quit_stays_for_the_main_loop) {
    drain_queue();
    post_quit_message(3);
    plat_wait_step(10);
    msg_rec m;
    ASSERT_EQ(peek_message(&m, nullptr, 0, 0, PEEK_REMOVE), 1);
    EXPECT_EQ(m.message, (unsigned)MSG_QUIT);
    EXPECT_EQ(m.wparam, 3u);
}
