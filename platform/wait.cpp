// The waiting step: the program's own queue and Qt's pending events,
// bounded by the caller's time.
#include "platform/wait.h"

#include "platform/window_internal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

void plat_paint_step() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

static void wait_step(int ms);

void plat_wait_step(int ms) {
    int depth = queue_pause_input_mods();
    wait_step(ms);
    queue_resume_input_mods(depth);
}

static void wait_step(int ms) {
    if (ms < 0) ms = 0;
    if (!QCoreApplication::instance()) {
        // No application yet: nothing to pump, so only let the time pass.
        if (ms > 0) QThread::msleep((unsigned long)ms);
        return;
    }
    // What is already waiting (posted messages, input of drawn windows,
    // paints, due timers) goes first; then there is no reason to block.
    if (queue_dispatch_pending() > 0 || ms == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        queue_dispatch_pending();
        return;
    }
    // A window timer due sooner ends the step then.
    int next_timer = timer_next_delay();
    if (next_timer >= 0 && next_timer < ms) ms = next_timer > 0 ? next_timer : 1;
    // The timed overload of processEvents does not block when nothing is
    // pending, so a wait built on it would spin. A single-shot timer bounds
    // a blocking step instead: it returns when something arrived or the
    // timer fired, whichever is first.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    limit.stop();
    queue_dispatch_pending();
}
