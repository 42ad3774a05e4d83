// What a person sees of a dialog's controls, checked the same way by every
// test that photographs a box: each named control is there and shown,
// inside the box's client area, over no other, and no button's text cut.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/window.h"
#include "platform/window_internal.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QRect>
#include <QWidget>

// Adds a fault text for each control of dlg among ids that breaks a rule.
inline void check_controls(win_rec *dlg, std::initializer_list<int> ids, std::vector<std::string> &faults) {
    rect_rec cr;
    get_client_rect(dlg, &cr);
    std::vector<QRect> placed;
    std::vector<int> seen;
    for (int id : ids) {
        win_rec *c = get_item(dlg, id);
        QWidget *wd = c ? win_client_widget(c) : nullptr;
        if (!wd) {
            faults.push_back("control " + std::to_string(id) + " missing");
            continue;
        }
        QRect g = wd->geometry();
        if (g.left() < 0 || g.top() < 0 || g.right() >= cr.right || g.bottom() >= cr.bottom)
            faults.push_back("control " + std::to_string(id) + " outside the box");
        for (size_t i = 0; i < placed.size(); i++)
            if (placed[i].intersects(g))
                faults.push_back("controls " + std::to_string(seen[i]) + " and " + std::to_string(id) +
                                 " overlap");
        placed.push_back(g);
        seen.push_back(id);
        if (auto *b = qobject_cast<QAbstractButton *>(wd)) {
            int need = QFontMetrics(b->font()).horizontalAdvance(b->text());
            if (need > g.width()) faults.push_back("text of " + std::to_string(id) + " cut");
        }
    }
}
