// The hosted-edition test from the environment. The check of WINEHOMEDIR
// against the host's users folder belongs to the hosted-session guard and
// is not made here: only CAMEYO_VIRTUALAPP is read.
#include "web/virtual_host.h"

#include "platform/system.h"

int is_virtual_app_host() {
    return plat_getenv("CAMEYO_VIRTUALAPP") != nullptr;
}

const char *virtual_host_home() {
    if (!is_virtual_app_host()) return nullptr;
    const char *h = plat_getenv("WINEHOMEDIR");
    return h && *h ? h : nullptr;
}
