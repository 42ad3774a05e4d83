// The application object: the one QApplication the whole program runs in.
#include "platform/app.h"

#include "platform/file_facts.h"
#include "platform/window_internal.h"

#include <QApplication>

static QApplication *the_app;
static int app_argc;
static char *app_argv[2];
static char app_name[] = "tarvex";

int plat_init(int argc, char **argv) {
    if (the_app) return 1;
    // A save past the file-size limit fails and says so; it never kills the program.
    plat_ignore_file_size_signal();
    // Qt keeps a reference to argc and argv for the whole run; give it
    // storage that outlives the caller's frame.
    app_argc = 1;
    app_argv[0] = argc > 0 && argv && argv[0] ? argv[0] : app_name;
    app_argv[1] = nullptr;
    the_app = new QApplication(app_argc, app_argv);
    return the_app ? 1 : 0;
}

void plat_shutdown() {
    // Windows, hooks and menus hold Qt objects: they go while Qt is still there.
    if (the_app) win_layer_shutdown();
    delete the_app;
    the_app = nullptr;
}
