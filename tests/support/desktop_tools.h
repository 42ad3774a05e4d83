// The desktop's own tools, for the tests that check what a window manager
// does with the program's windows: xprop reads a window's properties and
// the stacking order, xdotool moves the real pointer and types real keys
// (XTest), so input arrives the way a person's would. Each tool runs with
// an argument vector while the program's loop keeps running. Include after
// the program's own headers (Qt comes last).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "platform/system.h"
#include "support/files.h"
#include "support/pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

// One step of the program's own loop as its main loop takes messages (the
// accelerators, the typed characters), then a wait of at most ms for the
// desktop's events. Input that arrives is left to the next step's loop: a
// wait that dispatched it itself would pass the accelerators by.
inline void desk_step(int ms) {
    pump_program(100000);
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    limit.stop();
    pump_program(100000);
}

// Runs the loop until seen() holds or ms have passed; returns seen().
inline bool desk_until(const std::function<bool()> &seen, int ms = 5000) {
    uint32_t t0 = plat_tick_count();
    while (!seen() && plat_tick_count() - t0 < (uint32_t)ms) desk_step(10);
    return seen();
}

// Runs a tool with its arguments and returns what it wrote ("" when it did
// not run); the program's loop runs meanwhile.
inline std::string run_tool(const char *prog, const std::vector<std::string> &args) {
    char out[] = "/tmp/tarvex_tool_XXXXXX";
    int fd = mkstemp(out);
    if (fd < 0) return "";
    close(fd);
    std::vector<const char *> argv;
    for (const std::string &a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    proc_spec spec{prog, argv.data(), nullptr, out, nullptr, nullptr};
    proc_rec *p = proc_start(&spec);
    std::string text;
    if (p) {
        uint32_t t0 = plat_tick_count();
        while (proc_wait(p, 0) == 0 && plat_tick_count() - t0 < 10000) desk_step(5);
        if (proc_wait(p, 0) != 1) proc_kill(p);
        proc_release(p);
        text = read_file(out);
    }
    remove(out);
    return text;
}

// The X window of a program window's top-level window.
inline unsigned long x_window_of(win_rec *w) {
    QWidget *c = w ? win_client_widget(w) : nullptr;
    return c ? (unsigned long)c->window()->winId() : 0;
}

inline std::string hex_id(unsigned long id) {
    char t[32];
    snprintf(t, sizeof t, "0x%lx", id);
    return t;
}

// The window ids after "#" in a line of xprop's output, in order.
inline std::vector<unsigned long> ids_in(const std::string &line) {
    std::vector<unsigned long> out;
    size_t hash = line.find('#');
    if (hash == std::string::npos) return out;
    for (size_t i = hash; (i = line.find("0x", i)) != std::string::npos;) {
        char *end = nullptr;
        out.push_back(strtoul(line.c_str() + i, &end, 16));
        i = (size_t)(end - line.c_str());
    }
    return out;
}

// The window a window names in WM_TRANSIENT_FOR, 0 for none.
inline unsigned long transient_for(unsigned long id) {
    std::vector<unsigned long> v = ids_in(run_tool("xprop", {"-id", hex_id(id), "WM_TRANSIENT_FOR"}));
    return v.empty() ? 0 : v[0];
}

// The managed windows from the bottom of the stack to its top.
inline std::vector<unsigned long> stacking_order() {
    return ids_in(run_tool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}));
}

// Where a window stands in the stacking order, -1 when it is not there.
inline int stack_place(const std::vector<unsigned long> &order, unsigned long id) {
    for (size_t i = 0; i < order.size(); i++)
        if (order[i] == id) return (int)i;
    return -1;
}

// A real click of the left button at a point of the screen.
inline void click_screen(int x, int y) {
    run_tool("xdotool", {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

// Real keys, as xdotool names them ("q", "Escape", "ctrl+s", "alt+v").
inline void type_keys(const std::vector<std::string> &keys) {
    std::vector<std::string> args = {"key", "--delay", "15"};
    args.insert(args.end(), keys.begin(), keys.end());
    run_tool("xdotool", args);
}

// The window the window manager says is active (_NET_ACTIVE_WINDOW), 0 for none.
inline unsigned long wm_active_window() {
    std::vector<unsigned long> v = ids_in(run_tool("xprop", {"-root", "_NET_ACTIVE_WINDOW"}));
    return v.empty() ? 0 : v[0];
}

// Asks the window manager to make a window active, as a click on its
// caption would.
inline void activate_x_window(unsigned long id) {
    run_tool("xdotool", {"windowactivate", "--sync", hex_id(id)});
}
