// Counting the paint events a widget receives, and settling with the
// display, so that a test on a real X display waits until what it
// photographs has been drawn instead of sleeping for a fixed time. Include
// after the program's own headers (Qt comes last).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

// Counts paint events of the widgets it is installed on; counting is on
// only while armed() says so (by default always).
struct PaintCount : QObject {
    int n = 0;
    bool (*armed)() = nullptr;
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint && (!armed || armed())) n++;
        return false;
    }
};

// Waits until a widget's window is mapped, exposed and has painted the
// widget, running step (the program's loop) meanwhile, at most wait_ms.
// Returns whether it was shown.
template <class Step> inline bool wait_shown_painted(QWidget *client, int wait_ms, Step step) {
    PaintCount paints;
    client->installEventFilter(&paints);
    client->update();
    QElapsedTimer t;
    t.start();
    auto shown = [&] {
        QWindow *h = client->window()->windowHandle();
        return h && h->isExposed() && paints.n > 0;
    };
    while (!shown() && t.elapsed() < wait_ms) {
        step();
        QTest::qWait(20);
    }
    step();
    client->removeEventFilter(&paints);
    return shown();
}

// The display's side of a settled program: a round trip to the X server
// brings in every event it sent before now (the input a test gave among
// them, the exposures), and Qt's events are handled, paints and the
// events those post too. The program's own messages are left to whoever
// takes them.
inline void settle_display() {
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
