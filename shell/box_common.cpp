// What the tool boxes share. See box_common.h.
#include "shell/box_common.h"

#include <cstdio>

#include "platform/input.h"
#include "platform/window.h"
#include "shell/messages.h"

int (*skill_gate_hook)(const char *box_name);

int skill_gate(const char *box_name) {
    return skill_gate_hook ? skill_gate_hook(box_name) : 0;
}

int open_box_once(win_rec **window, const char *tmpl, const char *gate, dlg_proc proc, uint8_t *open_flag) {
    if (*window) {
        set_focus(*window);
        return 1;
    }
    if (gate && skill_gate(gate)) return 0;
    if (!create_dialog(tmpl, main_hwnd, proc, 0)) return 0;
    *open_flag = 1;
    return 1;
}

void close_box(win_rec **window, uint8_t *open_flag) {
    win_rec *w = *window;
    *window = nullptr;
    *open_flag = 0;
    if (w) end_dialog(w, 0);
}

void save_box_size(win_rec *w, int32_t *size) {
    rect_rec r;
    if (!get_window_rect(w, &r)) return;
    size[0] = r.right - r.left;
    size[1] = r.bottom - r.top;
}

void save_box_pos(win_rec *w, int32_t *pos) {
    rect_rec r;
    get_window_rect(w, &r);
    pos[0] = r.left;
    pos[1] = r.top;
}

unsigned char boxes_reopening;
signed char offscreen_count;

// Whether a point lies on a monitor; a 0 coordinate is asked as 1.
static int on_monitor(int x, int y) {
    point_rec p = {x ? x : 1, y ? y : 1};
    return point_on_monitor(p);
}

// Whether the corner and the centre of a box of w x h at (x, y) lie on a monitor.
static int seen_at(int x, int y, int w, int h) {
    // The halves are taken by an arithmetic shift, toward minus infinity.
    return on_monitor(x, y) && on_monitor(x + (w >> 1), y + (h >> 1));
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
