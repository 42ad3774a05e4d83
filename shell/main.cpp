// Program entry of Tarvex: the windowing system, then the program's own
// entry with the command line as one text.
#include <cstdio>

#include "platform/app.h"
#include "platform/messages.h"
#include "schedfile/open.h"
#include "schedfile/open_addon.h"
#include "shell/cmdline.h"
#include "shell/record_hooks.h"
#include "shell/startup.h"

int main(int argc, char **argv) {
    if (!plat_init(argc, argv)) {
        fprintf(stderr, "tarvex: cannot start the windowing system\n");
        return 1;
    }
    // The layers above the model forget records as they go.
    install_record_hooks();
    // Schedules are chosen in the file dialog with its added part (tests
    // answer the dialog themselves).
    schedule_file_dialog = open_schedule_dialog;
    char cmdline[CMDLINE_CHARS * 2];
    cmdline_from_args(argc - 1, argv + 1, cmdline, sizeof cmdline);
    int code = win_main(cmdline, SHOW_NORMAL);
    plat_shutdown();
    return code;
}
