// The hosted-edition test from the environment. See virtual_host.h.
#include "model/virtual_host.h"

#include <cctype>
#include <cstring>

#include "platform/system.h"

// Searches an environment variable for the hosted users' folder once and keeps the answer, the
// home path and the Wine flag in statics. Later queries reuse them until virtual_host_reset.
unsigned char wine_host;
unsigned char hosted_app = 0;

static int users_checked = -1; // -1 not yet looked at, else the answer
static char home[1024];

int home_in_virtual_app_users() {
    if (users_checked >= 0) return users_checked;
    // Stored before the search, so a missing variable is also remembered as "no".
    users_checked = 0;
    home[0] = 0;
    const char *h = plat_getenv("WINEHOMEDIR");
    if (!h) return 0;
    const char *mark = "\\opt\\cameyo\\users\\";
    size_t n = strlen(h), m = strlen(mark);
    for (size_t i = 1; i + m <= n && !users_checked; i++) {
        size_t k = 0;
        for (; k < m; k++) {
            char c = h[i + k] == '/' ? '\\' : (char)tolower((unsigned char)h[i + k]);
            if (c != mark[k]) break;
        }
        if (k == m) users_checked = 1;
    }
    if (!users_checked) return 0;
    wine_host = 1;
    if (n > 4) {
        // Cuts an overlong path to 1023 characters, leaving room for the terminator.
        size_t len = n - 4 < sizeof home - 1 ? n - 4 : sizeof home - 1;
        memcpy(home, h + 4, len);
        home[len] = 0;
        for (char *c = home; *c; c++)
            if (*c == '\\') *c = '/';
    }
    return 1;
}

int is_virtual_app_host() {
    // When the variable is set the folder search is skipped, so wine_host may still be 0.
    return plat_getenv("CAMEYO_VIRTUALAPP") != nullptr || home_in_virtual_app_users();
}

const char *hosted_home_dir() {
    return home_in_virtual_app_users() && home[0] ? home : nullptr;
}

const char *virtual_host_home() {
    return hosted_home_dir();
}

// Leaves hosted_app as it is.
void virtual_host_reset() {
    users_checked = -1;
    wine_host = 0;
    home[0] = 0;
}
