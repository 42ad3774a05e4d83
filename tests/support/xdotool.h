// Real input for the inner runs on an X display: xdotool with arguments,
// the program's events handled while it runs, and a picture of the whole
// screen. Include after the program's own headers (Qt comes last).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/process.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

// xdotool with these arguments; whether it ended within 10 seconds.
inline bool xdotool(std::initializer_list<const char *> args) {
    std::vector<const char *> a(args);
    a.push_back(nullptr);
    proc_spec s{"xdotool", a.data(), nullptr, nullptr, nullptr, nullptr};
    proc_rec *p = proc_start(&s);
    if (!p) return false;
    int ended = proc_wait(p, 10000);
    proc_release(p);
    return ended == 1;
}

// The whole screen as a PNG file.
inline void photograph_screen(const std::string &path) {
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(path), "PNG",
                                                         80); // light compression: quick
}
