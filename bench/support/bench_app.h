// The program's start as every test program makes it, for the benchmarks
// that open and save: the offscreen application (text measures need its
// fonts), the layers' record hooks, and message boxes answered unseen.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/app.h"
#include "platform/msgbox.h"
#include "shell/record_hooks.h"

// Starts once; name is the program's name.
inline void bench_app_start(const char *name) {
    static int done = 0;
    if (done) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char program[64];
    snprintf(program, sizeof program, "%s", name);
    static char *argv[] = {program, nullptr};
    plat_init(1, argv);
    install_record_hooks();
    msgbox_test_mode(1);
    done = 1;
}
