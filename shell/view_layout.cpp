// The main view's layout and scroll bars.
//
// The page layout that tells how far the columns and rows reach is computed
// by the page painter, which is not built yet: until then the page area is
// the whole client area, both bars stay hidden, and no scroll position needs
// resetting.
#include "shell/view_layout.h"

#include "model/view_flags.h"
#include "platform/window.h"
#include "shell/mainwin.h"
#include "views/draw.h"

win_rec *hscroll_bar, *vscroll_bar;
unsigned char hscroll_on, vscroll_on;
unsigned char scrollbars_live = 1;
rect_rec page_area;

void create_scrollbars() {
    if (!main_hwnd || hscroll_bar) return;
    hscroll_bar = create_window(0, "SCROLLBAR", "", STYLE_CHILD, 0, 0, 10, 10, main_hwnd, 10, nullptr);
    vscroll_bar = create_window(0, "SCROLLBAR", "", STYLE_CHILD | (uint32_t)SCROLLBAR_VERT, 0, 0, 10, 10,
                                main_hwnd, 11, nullptr);
}

void scrollbars_hide() {
    if (hscroll_bar) show_window(hscroll_bar, SHOW_HIDE);
    if (vscroll_bar) show_window(vscroll_bar, SHOW_HIDE);
    hscroll_on = vscroll_on = 0;
}

void move_scrollbar(win_rec *bar, int x, int y, int width, int height, int show, int repaint) {
    if (!bar || !repaint_on) return;
    rect_rec r;
    get_window_rect(bar, &r);
    point_rec p = {r.left, r.top};
    screen_to_client(main_hwnd, &p);
    if (p.x != x || p.y != y || r.right - r.left != width || r.bottom - r.top != height) {
        show_window(bar, SHOW_HIDE);
        move_window(bar, x, y, width, height, repaint);
    }
    show_window(bar, show ? SHOW_NORMAL : SHOW_HIDE);
}

int view_layout(int repaint) {
    (void)repaint;
    if (main_hwnd) get_client_rect(main_hwnd, &page_area);
    if (!cpg || !scrollbars_live) {
        if (!cpg) scrollbars_hide();
        return 0;
    }
    // Without the painter's layout nothing reaches past the client area.
    scrollbars_hide();
    return 0;
}

void view_layout_reset() {
    unsigned char live = scrollbars_live;
    scrollbars_live = 0;
    view_layout(0);
    scrollbars_live = live;
}
