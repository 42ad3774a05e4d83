// Real input for the screenshot tests' inner runs: xdotool sends keys and
// clicks through the X server, as a person's keyboard and mouse would, to
// the window that has the focus or lies under the pointer. Each call waits
// for xdotool to end while the program handles its events. Include after
// the program's own headers (Qt comes last).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/process.h"

#include <QPoint>
#include <QWidget>

// Runs xdotool with the arguments; whether it ran and ended well.
inline bool xdo(std::initializer_list<std::string> args) {
    std::vector<std::string> keep(args);
    std::vector<const char *> argv;
    for (const std::string &a : keep) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    proc_spec spec{"xdotool", argv.data(), nullptr, nullptr, nullptr, nullptr};
    proc_rec *p = proc_start(&spec);
    if (!p) return false;
    bool ended = proc_wait(p, 20000) == 1 && proc_exit_code(p) == 0;
    if (!ended) proc_kill(p);
    proc_release(p);
    return ended;
}

// Starts xdotool with the arguments and returns at once, for input that
// opens a loop of its own (an in-place editor): the caller pumps events
// until it sees the outcome, then ends the run with xdo_end.
inline proc_rec *xdo_start(std::initializer_list<std::string> args) {
    std::vector<std::string> keep(args);
    std::vector<const char *> argv;
    for (const std::string &a : keep) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    proc_spec spec{"xdotool", argv.data(), nullptr, nullptr, nullptr, nullptr};
    return proc_start(&spec);
}

// Waits for a run begun with xdo_start; whether it ended well.
inline bool xdo_end(proc_rec *p) {
    if (!p) return false;
    bool ended = proc_wait(p, 20000) == 1 && proc_exit_code(p) == 0;
    if (!ended) proc_kill(p);
    proc_release(p);
    return ended;
}

// Types a text into the focused window.
inline bool xdo_type(const std::string &text) {
    return xdo({"type", "--delay", "15", text});
}

// Presses keys ("Return", "Escape", "ctrl+s", ...) in the focused window.
inline bool xdo_key(const std::string &keys) {
    return xdo({"key", keys});
}

// Clicks the left button at a point of the screen.
inline bool xdo_click_at(QPoint p) {
    return xdo({"mousemove", "--sync", std::to_string(p.x()), std::to_string(p.y()), "click", "1"});
}

// Clicks a widget at a point of its own (its centre when none is given).
inline bool xdo_click(QWidget *w, QPoint at = QPoint(-1, -1)) {
    if (!w) return false;
    if (at.x() < 0) at = w->rect().center();
    return xdo_click_at(w->mapToGlobal(at));
}
