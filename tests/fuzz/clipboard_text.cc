// libFuzzer target of the text forms that Paste recognises: every input is
// a clipboard text pasted into a small block schedule and a small call
// schedule made afresh. The first byte chooses the form tried first
// ("PHRS=" shift hours, "PCLN=" clinic half-days, "ROTA=" block rotations,
// or the requests-packet test), the schedule, and the cursor cell; the rest
// is the text, which then goes through every form as Paste would try them.
// Run with scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/objects.h"
#include "model/undo.h"
#include "platform/app.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "schedfile/clipboard_imports.h"
#include "shell/record_hooks.h"
#include "shell/settings.h"
#include "tests/fixture.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat_init(*argc, *argv);
    install_record_hooks();
    msgbox_test_mode(1);
    url_test_mode(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    clear_schedule();
    settings_set_defaults(&settings);
    msgbox_clear();
    undo_enabled = 0; // no snapshot files: nothing here undoes
    int choice = data[0];
    // Read through c_str(): the text ends at an embedded zero, as the clipboard's does.
    std::string text((const char *)data + 1, size - 1);
    if (choice & 4) {
        fx::call_set c = fx::small_call(2025);
        fx::show(c.calls);
    } else {
        fx::block_set b = fx::small_block(2025);
        fx::show(b.page1);
    }
    cursor_col = 1 + ((choice >> 3) & 3);
    cursor_row = 1 + ((choice >> 5) & 3);
    const char *t = text.c_str();
    switch (choice & 3) {
    case 0:
        paste_hours_text(t, 0) || paste_hours_text(t, 1);
        break;
    case 1:
        if (paste_clinics_text(t, 0)) paste_clinics_text(t, 1);
        break;
    case 2:
        if (paste_block_assignments_text(t, 0)) paste_block_assignments_text(t, 1);
        break;
    default:
        is_requests_packet(t);
        break;
    }
    // What Paste does with any text: each form in turn until one takes it.
    if (!paste_hours_text(t, 0) && !paste_clinics_text(t, 0)) paste_block_assignments_text(t, 0);
    undo_clear();
    redo_clear();
    clear_schedule();
    return 0;
}
