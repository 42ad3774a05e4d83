// libFuzzer target of Tarvex.cfg: every input is read as the configuration
// file beside the program, and what it set is checked to end within its
// field. Run with scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app.h"
#include "shell/config.h"

static std::string folder; // with its trailing separator

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat_init(*argc, *argv);
    char tmpl[] = "/tmp/fuzz_cfg_XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    folder = std::string(tmpl) + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *f = fopen((folder + "Tarvex.cfg").c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    net_install = 0;
    server_host[0] = mirror_url[0] = cfg_proxy[0] = 0;
    cfg_proxy_set = 0;
    if (read_cfg(folder.c_str()) != 1) abort();
    if (!memchr(server_host, 0, sizeof server_host) || !memchr(mirror_url, 0, sizeof mirror_url) ||
        !memchr(cfg_proxy, 0, sizeof cfg_proxy))
        abort();
    unsetenv("TEMP"); // a TEMP line changes the environment
    return 0;
}
