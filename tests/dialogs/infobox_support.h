// What the InfoBox's tests share: the box taken down after a test, so that
// the next one makes it anew on its own schedule.
#pragma once

#include "panels/infobox.h"
#include "platform/window.h"
#include "shell/settings.h"

inline void forget_infobox() {
    if (infobox_hwnd && is_window(infobox_hwnd)) destroy_window(infobox_hwnd);
    infobox_hwnd = nullptr;
    infobox_page = nullptr;
    infobox_ctl_count = 0;
    infobox_kind = infobox_cell_kind = IBK_RESET;
    settings.infobox_open = 0;
}
