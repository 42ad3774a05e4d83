// The tutorial's busy wait: counted clock reads that grow as the pace
// slows and end even on a clock that stands still; the views' drags reach
// it through their hook.
#include <gtest/gtest.h>

#include "platform/system.h"
#include "shell/tutorial.h"
#include "views/drag_state.h"

namespace {

long reads;
int64_t standing_clock() {
    reads++;
    return 1000;
}

long reads_of_wait(float pace, int n) {
    float kept = tut_pace;
    tut_pace = pace;
    plat_set_clock_source(standing_clock);
    reads = 0;
    tutorial_wait(n);
    plat_set_clock_source(nullptr);
    tut_pace = kept;
    return reads;
}

TEST(TutorialWait, SlowerPacesWaitLongerAndAStandingClockEndsIt) {
    reads_of_wait(0.5f, 0); // the calibration is measured once, on this clock
    long slow = reads_of_wait(0.2f, 100), fast = reads_of_wait(0.8f, 100), fastest = reads_of_wait(1.0f, 100);
    EXPECT_GT(slow, fast);
    EXPECT_GT(fast, fastest);
    // Five reads a round over tutorial_delay(n) rounds, plus the pace's share
    // of the calibration, which a longer n leaves alone.
    EXPECT_EQ(reads_of_wait(0.5f, 200) - reads_of_wait(0.5f, 100),
              5L * (tutorial_delay(200) - tutorial_delay(100)));
}

TEST(TutorialWait, DragsPauseThroughIt) {
    EXPECT_EQ(tutorial_wait_hook, &tutorial_wait) << "install_record_hooks points the views at the wait";
}

} // namespace
