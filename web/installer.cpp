// The installer download. The web client's exchange with the service is
// not in the program yet: nothing is fetched and nothing is started.
#include "web/installer.h"

#include "model/term.h"

int fetch_installer(int year) {
    term_printf("fetch_installer: %d: the download comes with the web client\n", year);
    return 0;
}

int launch_installer() {
    return 0;
}
