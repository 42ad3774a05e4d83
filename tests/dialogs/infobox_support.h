// What the InfoBox's tests share: the box taken down after a test, so that
// the next one makes it anew on its own schedule.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>

#include <string>

#include "panels/infobox.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "shell/messages.h" // main_hwnd
#include "shell/settings.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "views/hotspots.h"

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

// The hover tip the InfoBox keeps on one of its items, or "".
inline std::string infobox_tip(int item) {
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        if (h->owner == infobox_hwnd && h->key == item) return h->text;
    }
    return "";
}

// Shows the box on the current page with the cursor on a cell.
inline void infobox_at(int col, int row) {
    cursor_col = col;
    cursor_row = row;
    if (!infobox_hwnd) show_infobox();
    update_infobox(-100, nullptr);
}

// The row of the current page that shows the record, 0 for none.
inline int infobox_row_of(const obj_rec *r) {
    count_page_rows();
    for (int i = 1; i <= page_row_count; i++)
        if (cell_obj(0, i) == r) return i;
    return 0;
}
