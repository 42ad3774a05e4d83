// Resizable boxes: minimum size and anchored controls.
#include "shell/dialog_layout.h"

#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "platform/input.h"
#include "platform/window.h"

// Sizes a box and moves its controls' edges to follow the client area or other controls. Opening
// applies the minimum and saved size first, then lays out the control and places the box last, so
// anchors are worked out from the restored client area. Window rectangles arrive in screen
// coordinates and are converted to the box's client coordinates before a control is moved.
void dialog_layout_init(win_rec *box, win_rec *control, int flags, int16_t *minimum, int32_t *saved_pos,
                        int32_t *saved_size, double min_w_fraction, double min_h_fraction) {
    if (!is_window(box)) return;
    rect_rec r;
    get_window_rect(box, &r);
    // Computed only while both entries are 0, so an array kept by the caller holds its first
    // minimum.
    if (minimum && minimum[0] == 0 && minimum[1] == 0) {
        minimum[0] = (int16_t)((r.right - r.left) * min_w_fraction);
        minimum[1] = (int16_t)((r.bottom - r.top) * min_h_fraction);
    }
    if (saved_size && minimum && saved_size[0] >= minimum[0] && saved_size[1] >= minimum[1]) {
        // The saved size is the window's; the client area is what move_window sizes.
        rect_rec cr;
        get_client_rect(box, &cr);
        // With a window 400 wide and a client 384 wide, fw is 16, so a saved width of 500 is
        // passed as 484.
        int fw = (r.right - r.left) - cr.right, fh = (r.bottom - r.top) - cr.bottom;
        move_window(box, r.left, r.top, saved_size[0] - fw, saved_size[1] - fh, 1);
    }
    int32_t size[2] = {0, 0};
    if (control)
        dialog_layout_control(box, control, flags, minimum, saved_pos, saved_size ? saved_size : size);
    if (saved_pos) place_dialog(box, saved_pos);
}

int dialog_layout_control(win_rec *box, win_rec *control, int flags, const int16_t *minimum,
                          const int32_t *saved_pos, int32_t *size) {
    if (!is_window(box)) return 0;
    rect_rec wr, cr;
    get_window_rect(box, &wr);
    get_client_rect(box, &cr);
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    if (minimum && saved_pos && (w < minimum[0] || h < minimum[1])) {
        int nw = w < minimum[0] ? minimum[0] : w, nh = h < minimum[1] ? minimum[1] : h;
        int fw = w - cr.right, fh = h - cr.bottom;
        move_window(box, saved_pos[0], saved_pos[1], nw - fw, nh - fh, 1);
        // A drag at the corner goes on from where the corner now is.
        point_rec p = cursor_pos();
        set_cursor_pos(p.x + (nw - w), p.y + (nh - h));
        // Measured again because the anchors below must use the enlarged client area.
        get_window_rect(box, &wr);
        get_client_rect(box, &cr);
        w = wr.right - wr.left;
        h = wr.bottom - wr.top;
    }
    if (!is_window(control)) return 0;
    rect_rec old = control_client_rect(box, control), r = old;
    if (flags & ANCHOR_LEFT) r.left = 0;
    if (flags & ANCHOR_TOP) r.top = 0;
    if (flags & ANCHOR_RIGHT) r.right = cr.right;
    if (flags & ANCHOR_BOTTOM) r.bottom = cr.bottom;
    int middle = cr.right / 2;
    // At most one branch of this chain applies, after the plain edge flags; the first two need
    // size and are passed over without it.
    if ((flags & ANCHOR_AFTER_ITEM) && size) {
        if (win_rec *other = get_item(box, size[0])) r.left = control_client_rect(box, other).right;
    } else if ((flags & ANCHOR_KEEP_WIDTH) && size) {
        // With a client 300 wide and size[0] 80, right is 299 and left 219.
        r.right = cr.right - 1;
        r.left = r.right - size[0];
    } else if (flags & ANCHOR_RIGHT_MIDDLE) {
        r.right = middle;
    } else if (flags & ANCHOR_LEFT_MIDDLE) {
        r.left = middle;
    } else if (flags & ANCHOR_MARGIN) {
        r.right += LAYOUT_MARGIN;
    }
    if (r.left == old.left && r.top == old.top && r.right == old.right && r.bottom == old.bottom) return 0;
    move_window(control, r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
    // size[0] is an input for two flags and is overwritten here, so a caller using those flags
    // must set it again before the next call. When nothing moved, size stays as it was.
    if (size) {
        size[0] = w;
        size[1] = h;
    }
    return 1;
}

int dialog_layout(win_rec *box, win_rec *control, int flags) {
    int32_t size[2] = {0, 0};
    return dialog_layout_control(box, control, flags, nullptr, nullptr, size);
}

int move_dlg_item(win_rec *dlg, int item, int y) {
    win_rec *c = dlg ? get_item(dlg, item) : nullptr;
    rect_rec r;
    if (!c || !get_window_rect(c, &r)) return 0;
    int h = r.bottom - r.top;
    // The left edge goes through the conversion unchanged; a control 20 high with y 200 gets its
    // top at 190.
    point_rec p{r.left, y - h / 2};
    screen_to_client(dlg, &p);
    return move_window(c, p.x, p.y, r.right - r.left, h, 1);
}

int centre_dlg_item(win_rec *dlg, int item, int x) {
    win_rec *c = dlg ? get_item(dlg, item) : nullptr;
    rect_rec r;
    if (!c || !get_window_rect(c, &r)) return 0;
    int w = r.right - r.left;
    point_rec p{x - w / 2, r.top};
    screen_to_client(dlg, &p);
    return move_window(c, p.x, p.y, w, r.bottom - r.top, 1);
}

int place_beside_row(win_rec *dlg, const int *ids, int n, int right, int y) {
    point_rec at{right, y};
    if (!dlg || !screen_to_client(dlg, &at)) return 0;
    // From a converted x of 300, a first control 20 wide starts at 278 and the next ends at 276. A
    // missing control is skipped and leaves no gap.
    int x = at.x - 2, placed = 0;
    for (int i = 0; i < n; i++) {
        win_rec *c = get_item(dlg, ids[i]);
        rect_rec r;
        if (!c || !get_window_rect(c, &r)) continue;
        int cw = r.right - r.left, ch = r.bottom - r.top;
        x -= cw;
        move_window(c, x, at.y - ch / 2, cw, ch, 1);
        x -= 2;
        placed++;
    }
    return placed;
}
