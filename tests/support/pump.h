// The program's own message loop step, for tests that drive the running
// program: every waiting message goes through app_handle_message, as the
// main loop takes it (accelerators, dialog messages, dispatch).
#pragma once

#include "platform/messages.h"
#include "platform/queue.h"
#include "shell/startup.h"

// Takes up to `limit` waiting messages through the loop step. Returns 0 when
// the quit message came (it is taken off the queue and ends the pumping),
// 1 when the queue ran empty or the limit was reached.
inline int pump_program(int limit = 200) {
    msg_rec m;
    for (int i = 0; i < limit; i++) {
        if (!peek_message(&m, nullptr, 0, 0, PEEK_REMOVE)) return 1;
        if (m.message == MSG_QUIT) return 0;
        app_handle_message(&m);
    }
    return 1;
}
