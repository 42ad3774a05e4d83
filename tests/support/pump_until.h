// Running the program's own loop until a test sees what it waits for: the
// queue is emptied through the program's message handling, then the test
// waits a step, up to 30 s on a loaded machine. Used by the tests that
// photograph a window, so that the picture is taken of what was painted.
#pragma once

#include <functional>

#include "platform/wait.h"
#include "support/pump.h"

// Pumps until seen() holds or 30 s have passed; returns seen().
inline bool pump_until_seen(const std::function<bool()> &seen) {
    for (int i = 0; i < 1200 && !seen(); i++) {
        pump_program(100000);
        plat_wait_step(25);
    }
    return seen();
}
