// Placing tool boxes at their saved corner.
#include "panels/toolbox.h"

#include <cstdio>

#include "model/rect.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "schedfile/save.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/toolbox_mgr.h"

unsigned char boxes_reopening;
signed char offscreen_count;

// Whether the corner and the centre of a box of w x h at (x, y) lie on a monitor.
static int seen_at(int x, int y, int w, int h) {
    // The halves are taken by an arithmetic shift, toward minus infinity.
    return point_on_monitor(x, y) && point_on_monitor(x + (w >> 1), y + (h >> 1));
}

int place_dialog(win_rec *window, int32_t *position) {
    if (!window || !position) return 0;
    rect_rec r;
    if (!get_window_rect(window, &r)) return 0;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (boxes_reopening && !seen_at(position[0], position[1], w, h)) {
        position[0] = position[1] = 500 + 20 * offscreen_count;
        offscreen_count++;
    }
    if (position[0] == 0 && position[1] == 0) return 0;
    if (!seen_at(position[0], position[1], w, h)) return 0;
    rect_rec cr;
    get_client_rect(window, &cr);
    move_window(window, position[0], position[1], cr.right, cr.bottom, 0);
    return 1;
}

win_rec *tutorial_panel;

int refuse_during_tutorial(const char *what) {
    if (!tutorial_panel) return 0;
    char t[160];
    snprintf(t, sizeof t, "You cannot %s while a help tutorial is running.", what ? what : "");
    msg_ok(t);
    return 1;
}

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
