// The waiting step: it delivers what is pending and keeps to its bound.
#include <gtest/gtest.h>

#include <QTimer>

#include "platform/system.h"
#include "platform/wait.h"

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
