// What the boxes of the rules share. See box_common.h.
#include "shell/box_common.h"

#include "shell/mainwin.h"
#include "shell/toolbox_mgr.h"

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
