// The waiting step: Qt's pending events, bounded by the caller's time.
#include "platform/wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

void plat_wait_step(int ms) {
    if (ms < 0) ms = 0;
    if (!QCoreApplication::instance()) {
        // No application yet: nothing to pump, so only let the time pass.
        if (ms > 0) QThread::msleep((unsigned long)ms);
        return;
    }
    if (ms == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // The timed overload of processEvents does not block when nothing is
    // pending, so a wait built on it would spin. A single-shot timer bounds
    // a blocking step instead: it returns when something arrived or the
    // timer fired, whichever is first.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    limit.stop();
}
