// What the InfoBox's tests share: closing the box and its edit hook, and
// handing the box a control's notification as the platform would.
#pragma once

#include "panels/infobox.h"
#include "panels/infobox_proc.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/dialog_helpers.h"
#include "shell/settings.h"

// Stops the edit hook and destroys the InfoBox, leaving it as at start.
inline void close_infobox_for_test() {
    edit_hook(-1);
    if (infobox_hwnd && is_window(infobox_hwnd)) destroy_window(infobox_hwnd);
    infobox_hwnd = nullptr;
    infobox_page = nullptr;
    infobox_ctl_count = 0;
    infobox_kind = infobox_cell_kind = IBK_RESET;
    infobox_edit_id = 0;
    settings.infobox_open = 0;
}

inline void infobox_command(int id, unsigned code) {
    infobox_proc(infobox_hwnd, MSG_COMMAND, make_wparam((unsigned)id, code), 0);
}
