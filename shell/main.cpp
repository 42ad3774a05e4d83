// Program entry of Tarvex.
#include <cstdio>

#include "platform/app.h"

int main(int argc, char **argv) {
    if (!plat_init(argc, argv)) {
        fprintf(stderr, "tarvex: cannot start the windowing system\n");
        return 1;
    }
    fprintf(stderr, "tarvex: the main window is not built yet\n");
    plat_shutdown();
    return 0;
}
