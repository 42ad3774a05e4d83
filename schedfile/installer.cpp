// The installer of a later year's software.
//
// The service offers a Windows installer for download, which the program
// would start at once. A downloaded program started without a check of
// who made it runs whatever the download held, and this platform could
// not run it anyway: nothing is downloaded and nothing is started here.
// Updates are installed outside the program; the user is told so.
#include "schedfile/installer.h"

#include <cstdio>

#include "shell/messages.h"

int fetch_installer(int year) {
    char text[400];
    snprintf(
        text, sizeof text,
        "Tarvex does not download or start installers. Updates for %d are installed outside the program: "
        "ask your IT help desk for the %d software.",
        year, year);
    msg_ok(text);
    return 0;
}

int launch_installer() {
    msg_ok("Tarvex does not start installers: updates are installed outside the program.");
    return 0;
}
