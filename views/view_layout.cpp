// The main view's layout and scroll bars.
//
// After every change of page, size or content the layout decides how many
// columns and rows are visible, whether each bar is needed (the last
// column's right edge or the last row's bottom lies beyond the client
// area), where the bars sit and what they show. A bar takes 17 pixels of
// the page area with its edge. A page scrolled where no bar is needed any
// more is scrolled back and repainted.
#include "views/view_layout.h"
#include "views/preview.h"

#include "model/records.h"
#include "model/view_flags.h"
#include "platform/window.h"
#include "shell/messages.h"
#include "views/calendar.h"
#include "views/draw.h"
#include "views/cell_marks.h"
#include "views/count_boxes.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"

win_rec *hscroll_bar, *vscroll_bar;
unsigned char hscroll_on, vscroll_on;
unsigned char scrollbars_live = 1;
rect_rec page_area;
unsigned char layout_hold;
unsigned char drag_resize_on;
int clinic_display_cols;
unsigned char add_row_room;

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

// The layout of the current page for the extent tests: the layout values,
// the counts of visible columns and rows.
static void lay_out_page() {
    compute_scaled_sizes();
    compute_grid_margins();
    count_visible_columns();
    count_visible_rows();
}

int invalidate_corner(const rect_rec *r, int force) {
    if (!main_hwnd || !r || !(force || (hscroll_on && vscroll_on))) return 0;
    rect_rec sq = {r->right - 16 - 1, r->bottom - 16 - 1, r->right + 1, r->bottom + 1};
    return invalidate_rect(main_hwnd, &sq, 0);
}

void invalidate_hbar_gap() {
    if (!main_hwnd || !hscroll_on) return;
    rect_rec c;
    get_client_rect(main_hwnd, &c);
    rect_rec gap = {0, c.bottom - 16, col_x_tab[1], c.bottom};
    invalidate_rect(main_hwnd, &gap, 0);
}

int view_layout(int repaint) {
    if (!cpg) {
        scrollbars_hide();
        return 0;
    }
    // The preview keeps the main window's scroll bars hidden.
    if (printing || layout_hold || preview_state) return 0;
    // The main window's client area; without one (painting into another
    // target) the drawing layer's.
    rect_rec client = client_rect;
    if (main_hwnd) get_client_rect(main_hwnd, &client);
    // As the drawing layer's client_rect: right and bottom are the client's
    // width and height.
    rect_rec c = client;
    unsigned char was_h = hscroll_on, was_v = vscroll_on;
    rect_rec was_area = page_area;
    page_area = c;
    if (calendar_view) count_page_rows();
    int saved_rel = rel_coords;
    rel_coords = 0;
    lay_out_page();
    int rows = page_row_count;
    if (drag_resize_on) {
        if (hscroll_on && hscroll_bar) move_window(hscroll_bar, 0, 0, 10, 20, 0);
        if (vscroll_on && vscroll_bar) move_window(vscroll_bar, 0, 0, 10, 20, 0);
        hscroll_on = vscroll_on = 0;
        rel_coords = saved_rel;
        return 0;
    }
    // The clinic display's columns right of the table belong to the page's
    // width: the bar comes for them and scrolls as far as them.
    int cols = page_col_count + clinic_display_cols + clinic_display_mode();
    add_row_room = (unsigned char)last_row_visible();
    int raised = add_row_room == 1;
    if (raised) rows++;
    int last_right = column_x(cols + 1);
    // A calendar is as wide as its weekday columns, whatever the page's
    // columns count in table format.
    int cal_x = 0, cal_cols = 0, cal_w = 0;
    if (calendar_view) {
        cal_w = cal_columns_layout(&cal_x, &cal_cols);
        last_right = cal_x + cal_cols * cal_w;
    }
    int last_bottom = row_y(rows + 1);
    hscroll_on = last_right > page_area.right;
    if (hscroll_on) page_area.bottom -= 17;
    vscroll_on = last_bottom >= page_area.bottom;
    if (vscroll_on) {
        page_area.right -= 17;
        if (!hscroll_on && last_right > page_area.right) {
            hscroll_on = 1;
            page_area.bottom -= 17;
        }
    }
    int bar_y = last_bottom + 17 > c.bottom ? c.bottom - 16 : last_bottom;
    int bar_x = last_right + 17 > c.right || calendar_view ? c.right - 16 : last_right;
    page_area.right = vscroll_on ? bar_x : c.right;
    page_area.bottom = hscroll_on ? bar_y : c.bottom;
    int reset = 0;
    if (!calendar_view) {
        if (cpg->scrly > 0 && !vscroll_on) cpg->scrly = 0, reset = 1;
        if (cpg->scrlx > 0 && !hscroll_on) cpg->scrlx = 0, reset = 1;
    }
    if (reset) lay_out_page();
    if (scrollbars_live) {
        // No bar covers the square between the two bars nor the strip
        // beside the horizontal bar under the row headings: when the bars
        // come, go or move, the page painter fills them anew.
        if (hscroll_on != was_h || vscroll_on != was_v || page_area.right != was_area.right ||
            page_area.bottom != was_area.bottom) {
            invalidate_corner(&c, 0);
            invalidate_hbar_gap();
        }
        int left = calendar_view ? col_x_tab[0] : col_x_tab[1];
        int hw = vscroll_on ? c.right - 16 - left : c.right + 1 - left;
        move_scrollbar(hscroll_bar, left, bar_y + 1, hw, 16, hscroll_on, repaint);
        int top = row_y_tab[0];
        int vh = hscroll_on ? c.bottom - 16 - top : c.bottom - top;
        move_scrollbar(vscroll_bar, bar_x + 1, top, 16, vh, vscroll_on, repaint);
        if (hscroll_on || vscroll_on) {
            int hmax = cols - vis_cols;
            if (calendar_view) hmax = cal_cols - (cal_w > 0 ? (page_area.right - cal_x) / cal_w : cal_cols);
            int vmax = page_row_count - vis_rows;
            if (hscroll_bar) {
                set_scroll_range(hscroll_bar, BAR_CTL, 0, hmax > 0 ? hmax : 0, 0);
                set_scroll_pos(hscroll_bar, BAR_CTL, cpg->scrlx, 1);
            }
            if (vscroll_bar) {
                set_scroll_range(vscroll_bar, BAR_CTL, 0, vmax > 0 ? vmax : 0, 0);
                set_scroll_pos(vscroll_bar, BAR_CTL, cpg->scrly, 1);
            }
        }
    }
    rel_coords = saved_rel;
    if (reset) redraw_client();
    return reset;
}

void view_layout_reset() {
    unsigned char live = scrollbars_live;
    scrollbars_live = 0;
    view_layout(0);
    scrollbars_live = live;
}
