// Photographing the main window on a real X display: repainting it and
// waiting until the paint has reached the screen, counting the dark
// pixels (text and lines) of a rectangle of a picture, and running a
// test's inner half under Xvfb into a fresh folder. Include after the
// program's own headers (Qt comes last).
#pragma once

#include <string>

#include "platform/window.h"
#include "platform/window_internal.h"
#include "shell/mainwin.h"
#include "xvfb_run.h"

#include <QImage>
#include <QWidget>
#include <QWindow>

#include "paint_count.h"
#include "support/pump_until.h"

// Repaints the main window and waits until it has been painted on the
// exposed screen; returns whether it was.
inline bool repaint_main_and_wait() {
    QWidget *top = win_client_widget(main_hwnd)->window();
    static int painted;
    painted = main_paints;
    PaintCount view_shown;
    view_shown.armed = [] { return main_paints != painted; };
    win_client_widget(main_hwnd)->installEventFilter(&view_shown);
    invalidate_rect(main_hwnd, nullptr, 1);
    auto exposed = [top] { return top->windowHandle() && top->windowHandle()->isExposed(); };
    bool seen = pump_until_seen([&] { return exposed() && view_shown.n > 0; });
    win_client_widget(main_hwnd)->removeEventFilter(&view_shown);
    return seen;
}

// Dark pixels inside the rectangle of a picture, inset on every side.
inline int ink_in_box(const QImage &img, int left, int top, int right, int bottom, int inset = 2) {
    int n = 0;
    for (int y = top + inset; y <= bottom - inset && y < img.height(); y++)
        for (int x = left + inset; x <= right - inset && x < img.width(); x++)
            n += img.pixelColor(x, y).lightness() < 110;
    return n;
}

// Runs the inner tests of filter under Xvfb with env set to a fresh
// folder; returns the folder (ending in "/"), or "" when the run failed.
inline std::string run_shot_inner(const char *name, const char *filter, const char *env, std::string *err) {
    std::string dir = xvfb_out_dir(name);
    if (dir.empty()) return "";
    int ran = xvfb_run_inner(filter, env, dir.c_str(), (dir + name).c_str(), err);
    return ran == 1 ? dir : "";
}
