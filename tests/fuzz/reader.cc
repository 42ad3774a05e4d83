// libFuzzer target of the schedule file reader: every input is read as a
// schedule file in one of four modes (the first byte chooses: an ordinary
// open, an undo restore, a section merge, another group's schedule), and
// what was read is written again, so that values the reader let through
// are also held by the writer. Run with scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/objects.h"
#include "platform/app.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "model/holidays.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"
#include "schedfile/tags.h"
#include "schedfile/writer.h"
#include "shell/record_hooks.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat_init(*argc, *argv);
    // The reader hands the online edits to the web client as the program does.
    install_record_hooks();
    msgbox_test_mode(1);
    url_test_mode(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    clear_schedule();
    settings_set_defaults(&settings);
    reset_header_values();
    init_holidays(0, 0);
    msgbox_clear();
    int mode = data[0] & 3;
    load_mode = mode == 1 ? 1 : 0;
    merge_mode = mode == 2 ? 16 : 0;
    xes_load = mode == 3 ? 1 : 0;
    std::vector<char> bytes(data + 1, data + size);
    bytes.push_back(0);
    FILE *fp = fmemopen(bytes.data(), size - 1 ? size - 1 : 1, "rb");
    if (!fp) return 0;
    sch_fp = fp;
    load_schedule();
    sch_fp = nullptr;
    fclose(fp);
    load_mode = merge_mode = xes_load = 0;

    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    char *out = nullptr;
    size_t out_size = 0;
    FILE *wp = open_memstream(&out, &out_size);
    if (wp) {
        write_schedule(wp, &info);
        fclose(wp);
        free(out);
    }
    clear_schedule();
    return 0;
}
