// Opening, closing and the shared messages of the tool boxes; their saved
// corner is kept by shell/box_common.cpp.
#include "panels/toolbox.h"

#include "platform/dialog.h"
#include "platform/window.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "model/shell_hooks.h"

int toolbox_open(const dlg_box_rec *box) {
    if (!box || !box->window) return 0;
    if (*box->window) {
        set_focus(*box->window);
        return 0;
    }
    if (box->gate_name && skill_gate(box->gate_name)) return 0;
    win_rec *w = create_dialog(box->tmpl, main_hwnd, box->proc, 0);
    if (!w) return 0;
    // The procedure keeps the window when it starts; a box that never
    // handles its start message is kept here.
    if (!*box->window && is_window(w)) *box->window = w;
    if (box->open_flag) *box->open_flag = 1;
    return 1;
}

int toolbox_close(const dlg_box_rec *box) {
    if (!box || !box->window || !*box->window) return 0;
    if (box->tutorial_keeps && refuse_during_tutorial("close toolboxes")) return 0;
    win_rec *w = *box->window;
    *box->window = nullptr;
    if (box->open_flag) *box->open_flag = 0;
    end_dialog(w, 0);
    return 1;
}

int toolbox_message(const dlg_box_rec *box, win_rec *dlg, unsigned msg) {
    switch (msg) {
    case MSG_INITDIALOG:
        *box->window = dlg;
        if (box->saved_pos) place_dialog(dlg, box->saved_pos);
        return 0;
    case MSG_MOVE: {
        rect_rec r;
        if (box->saved_pos && is_visible(dlg) && get_window_rect(dlg, &r)) {
            box->saved_pos[0] = r.left;
            box->saved_pos[1] = r.top;
        }
        if (box->focus_main_on_move && main_hwnd) set_focus(main_hwnd);
        return 1;
    }
    case MSG_CLOSE:
        toolbox_close(box);
        return 1;
    default:
        return 0;
    }
}
