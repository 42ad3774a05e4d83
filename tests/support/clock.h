// A clock a test moves on itself, in place of the system's (platform/system.h):
// the tick count, the window timers and every wait with a time-out run on it,
// so a test neither waits on the real time nor bounds it.
//
// It starts where the real clock stands, so timers already running keep
// their place; every reading moves it on by `step` ms (0: only advance()
// moves it), so a loop that waits for a time-out still comes to its end.
#pragma once

#include <cstdint>

#include "platform/system.h"

class test_clock {
  public:
    explicit test_clock(int64_t step_ms = 1) {
        now_ms() = plat_clock_ms();
        step() = step_ms;
        plat_set_clock_source(read);
    }
    ~test_clock() { plat_set_clock_source(nullptr); }
    test_clock(const test_clock &) = delete;
    test_clock &operator=(const test_clock &) = delete;
    // Moves the clock on by ms.
    void advance(int64_t ms) { now_ms() += ms; }
    // How far each reading moves it from now on.
    void set_step(int64_t ms) { step() = ms; }

  private:
    static int64_t &now_ms() {
        static int64_t now;
        return now;
    }
    static int64_t &step() {
        static int64_t s;
        return s;
    }
    static int64_t read() { return now_ms() += step(); }
};
