// The program started through its own entry on a real X display, its main
// window placed and exposed, for the screenshot tests' inner runs; ended
// through its own shutdown when the object goes. Include after the
// program's own headers (Qt comes last).
#pragma once

#include <string>

#include "model/objects.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/startup.h"
#include "../shell/shell_fixture.h"
#include "support/pump.h"
#include "support/pump_until.h"

#include <QWidget>
#include <QWindow>

#include "support/settle.h"

// Whether the window is shown and its top-level window is on the screen.
inline bool on_screen(win_rec *w) {
    return w && is_visible(w) && win_client_widget(w)->window()->windowHandle() &&
           win_client_widget(w)->window()->windowHandle()->isExposed();
}

// Whether a box's window is up on the screen: its window exposed, and the
// paints that asked for, of its controls too, done.
inline bool box_shown(win_rec *w) {
    QWidget *q = w ? win_client_widget(w) : nullptr;
    if (!q) return false;
    QWidget *top = q->window();
    bool seen = pump_until_seen([top] { return top->windowHandle() && top->windowHandle()->isExposed(); });
    pump_settled();
    return seen;
}

struct shown_program {
    intptr_t (*saved_welcome)() = nullptr;
    bool started = false;
    // Starts (the caller has pointed KAVRI at dir) with rs.inn in dir, the welcome not shown,
    // on file when one is named, as a person opens it; the main window at (x, y) of w x h
    // (left where the program put it when w is 0), on the screen. started says whether it
    // came up.
    shown_program(const std::string &dir, int x, int y, int w, int h, const std::string &file = "") {
        saved_welcome = startup_dialog_run;
        startup_dialog_run = [] { return (intptr_t)-1; };
        if (!app_start(file.empty() ? "" : ("\"" + file + "\"").c_str(), SHOW_NORMAL)) return;
        started = true;
        set_path(dir.c_str(), "rs.inn", &inn_fn);
        if (w > 0) move_window(main_hwnd, x, y, w, h, 1);
        QWidget *top = win_client_widget(main_hwnd)->window();
        for (int i = 0; i < 1200 && !(top->windowHandle() && top->windowHandle()->isExposed()); i++) {
            pump_program();
            plat_wait_step(25);
        }
    }
    ~shown_program() {
        if (started) app_finish();
        startup_dialog_run = saved_welcome;
        clear_schedule();
    }
    shown_program(const shown_program &) = delete;
    shown_program &operator=(const shown_program &) = delete;
};
