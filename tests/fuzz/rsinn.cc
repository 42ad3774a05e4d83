// libFuzzer target of rs.inn and its settings block: every input is read as
// rs.inn (the first byte chooses: the input as it stands, or the rest put
// behind a right header so that the settings block itself is explored),
// the block is held to a fixed screen and to its ranges as start-up does,
// and what start-up relies on afterwards is checked: every saved size fits
// the screen, every text ends within its width. The block is then written
// and read back. Run with scripts/fuzz.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app.h"
#include "platform/rect.h"
#include "shell/rsinn.h"
#include "shell/settings.h"

static std::string folder; // with its trailing separator

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat_init(*argc, *argv);
    char tmpl[] = "/tmp/fuzz_rsinn_XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    folder = std::string(tmpl) + "/";
    setenv("XDG_DATA_HOME", (folder + "home").c_str(), 1); // the key of protected secrets
    return 0;
}

static int screen(int32_t, int32_t, rect_rec *area) {
    *area = rect_rec{0, 0, 1400, 960};
    return 1;
}

static void put_le32(std::string &s, uint32_t v) {
    for (int i = 0; i < 4; i++) s += (char)(v >> (8 * i));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    std::string bytes;
    if (data[0] & 1) {
        put_le32(bytes, RS_INN_MAGIC);
        put_le32(bytes, SETTINGS_SIZE);
    }
    bytes.append((const char *)data + 1, size - 1);
    std::string path = folder + "rs.inn";
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return 0;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);

    settings = settings_defaults;
    read_rs_inn_file(path.c_str());
    settings_hold_ranges(&settings);
    settings_hold_to_screen(&settings, screen);
    if (settings.logic_size[0] > 1400 || settings.logic_size[1] > 960 || settings.main_rect[2] > 1400 ||
        settings.main_rect[3] > 960 || !std::isfinite(settings.table_scale))
        abort();
    if (!memchr(settings.last_path, 0, sizeof settings.last_path) ||
        !memchr(settings.proxy_text, 0, sizeof settings.proxy_text))
        abort();
    apply_start_rules();
    write_rs_inn_file(path.c_str(), 10300);
    settings = settings_defaults;
    if (!read_rs_inn_file(path.c_str())) abort(); // what was written reads back
    settings = settings_defaults;
    return 0;
}
