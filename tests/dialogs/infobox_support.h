// What the InfoBox's tests share: the box taken down after a test, so that
// the next one makes it anew on its own schedule.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>

#include "panels/infobox.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "shell/messages.h" // main_hwnd
#include "shell/settings.h"

inline void forget_infobox() {
    if (infobox_hwnd && is_window(infobox_hwnd)) destroy_window(infobox_hwnd);
    infobox_hwnd = nullptr;
    infobox_page = nullptr;
    infobox_ctl_count = 0;
    infobox_kind = infobox_cell_kind = IBK_RESET;
    settings.infobox_open = 0;
}

// A key pressed (down 1) or let go on the main window, as the keyboard state
// sees it: the modifiers that the InfoBox's buttons and fields read.
inline void press(Qt::Key key, int down) {
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(win_client_widget(main_hwnd), &e);
}
