// The waiting step: Qt's pending events and the program's own queue,
// bounded by the caller's time.
#include "platform/wait.h"

#include "platform/queue.h"
#include "platform/window_internal.h"

#include <QCoreApplication>
#include <QThread>

void plat_wait_step(int ms) {
    if (ms < 0) ms = 0;
    if (!QCoreApplication::instance()) {
        // No application yet: nothing to pump, so only let the time pass.
        if (ms > 0) QThread::msleep((unsigned long)ms);
        return;
    }
    // One blocking step unless a message waits already (a step returns when
    // something arrived, the time is up or a timer is due), then what waits
    // is dispatched, so windows keep painting and timers keep running while
    // the caller waits.
    msg_rec m;
    if (!peek_message(&m, nullptr, 0, 0, PEEK_NOREMOVE) && ms > 0) queue_block_once(ms);
    queue_dispatch_pending();
}
