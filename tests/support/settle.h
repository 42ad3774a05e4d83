// The program settled with the display: every event the X server sent
// before now taken, and the program's loop run until nothing waits, so
// that a test on a real X display goes on once its input was handled and
// painted, not after a fixed time. Include after the program's own headers
// (Qt comes last).
#pragma once

#include "platform/messages.h"
#include "platform/queue.h"
#include "support/pump.h"
#include "support/pump_until.h"

#include "paint_count.h"

// Runs the program's loop until it has taken every event the display sent
// it before now (the input a test gave among them) and done what they asked
// for (its messages, the repaints): a round trip to the display brings the
// events in, and the loop runs until nothing waits. Returns whether it
// settled within 30 s.
inline bool pump_settled() {
    return pump_until_seen([] {
        settle_display();
        pump_program(100000);
        settle_display();
        msg_rec m;
        return !peek_message(&m, nullptr, 0, 0, PEEK_NOREMOVE);
    });
}
