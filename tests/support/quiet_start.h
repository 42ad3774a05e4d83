// The start shared by the test and the benchmark programs: the application
// object on the offscreen platform, the record hooks the program installs,
// and no box or browser that would wait on a person.
#pragma once

#include <cstdlib>

#include "platform/app.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shell/record_hooks.h"
#include "web/holiday_download.h"

// Starts the program quietly for a test or a benchmark run. Returns 1, or 0
// when the application object could not be made.
inline int quiet_start(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!plat_init(argc, argv)) return 0;
    // The layers above the model forget records as the program does.
    install_record_hooks();
    // Boxes are answered by the caller's script, never by a person.
    msgbox_test_mode(1);
    // Nor is a browser opened: URLs are recorded instead.
    url_test_mode(1);
    // Nor is the service asked for holidays whenever a schedule is set up.
    holiday_fetch_on = 0;
    return 1;
}
