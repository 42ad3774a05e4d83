// The hosted edition: a session under the application-virtualisation host.
#include "web/hosted.h"

#include "web/virtual_host.h"

unsigned char hosted_app = 0;

int session_timing(int kind) {
    if (kind != 2) return kind;
    if (virtual_host_home()) return hosted_app == HOSTED_SESSION_END ? 0 : 6;
    if (hosted_app == HOSTED_IDLE_END) return 10;
    if (hosted_app == HOSTED_SESSION_END) return 3;
    return 6;
}
