// Counting the paint events a widget receives, so that a test on a real X
// display waits until what it photographs has been drawn instead of
// sleeping for a fixed time. Include after the program's own headers (Qt
// comes last).
#pragma once

#include <QEvent>
#include <QObject>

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
