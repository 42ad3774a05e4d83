// Hover tips: the region under a resting mouse explains itself in a small
// window beside the cursor.
//
// The tip window is of the class "simp", a disabled popup owned by the
// region's window, made when a tip first shows and destroyed by tip_hide;
// tip_cancel only hides it. While it shows over the main window, the main
// window holds the mouse capture so that leaving the window is seen.
#include "shell/hover_tips.h"

#include <cstdio>
#include <cstring>

#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/window.h"
#include "shell/mainwin.h"
#include "shell/timers.h"
#include "views/draw.h"

hotspot_rec *tip_pending;
[[maybe_unused]] static const int tip_pending_watched = watch_record(&tip_pending);
unsigned char tip_capture;
unsigned char tip_shown;
win_rec *tip_hwnd;
rect_rec tip_area;

static char tip_text[HOTSPOT_TEXT + 1];
static int tip_line_h; // the pitch of the tip's lines

// The tip's font: Arial, normal weight, 14 pixels.
static gdi_obj *make_tip_font() {
    log_font_rec lf{};
    lf.height = 14;
    lf.weight = 400;
    snprintf(lf.face, sizeof lf.face, "Arial");
    return gdi_create_font(&lf);
}

// 1 while the region is still one of the store's hover regions.
static int region_alive(const hotspot_rec *h) {
    for (obj_rec *o = hotspot_list; o; o = o->next)
        if (o == h) return 1;
    return 0;
}

void tip_schedule(hotspot_rec *region) {
    if (tip_shown || !region) return;
    if (tracked_timer && tracked_timer != TIMER_TIP) return;
    tip_pending = region;
    tip_area = {region->left, region->top, region->right, region->bottom};
    timer_start(TIMER_TIP, 800);
}

// Lays the text's lines out with the tip font: the widest line, the line
// count and the cell height.
static void measure_tip(dc_rec *dc, int *widest, int *lines, int *cell_h) {
    *widest = 0;
    *lines = 0;
    *cell_h = 14;
    for (const char *p = tip_text; *p || *lines == 0;) {
        const char *end = strchr(p, '\r');
        int n = end ? (int)(end - p) : (int)strlen(p);
        int w = 0, h = 0;
        dc_text_extent(dc, p, n, &w, &h);
        if (w > *widest) *widest = w;
        if (h > 0) *cell_h = h;
        (*lines)++;
        if (!end) break;
        p = end + 1;
    }
}

void tip_show() {
    hotspot_rec *h = tip_pending;
    tip_pending = nullptr;
    if (!h || !region_alive(h)) return;
    win_rec *owner = h->owner ? h->owner : get_active_window();
    if (!owner || !is_window(owner)) return;
    // The mouse must still rest on the region.
    point_rec at = cursor_pos();
    point_rec in = at;
    screen_to_client(owner, &in);
    if (in.x < h->left || in.x > h->right || in.y < h->top || in.y > h->bottom) return;

    snprintf(tip_text, sizeof tip_text, "%s", h->text);
    size_t n = strlen(tip_text);
    while (n > 0 && tip_text[n - 1] == '\r') tip_text[--n] = 0;
    if (!n) return;

    if (!tip_hwnd || !is_window(tip_hwnd))
        tip_hwnd = create_window(0, "simp", "", STYLE_POPUP | STYLE_DISABLED, 0, 0, 10, 10, owner, 0, nullptr);
    if (!tip_hwnd) return;
    dc_rec *dc = dc_get_window(tip_hwnd);
    gdi_obj *font = make_tip_font();
    if (!dc || !font) {
        if (dc) dc_release_window(dc);
        if (font) gdi_delete_object(font);
        return;
    }
    gdi_obj *old = dc_select_object(dc, font);
    int widest, lines, cell_h;
    measure_tip(dc, &widest, &lines, &cell_h);
    dc_select_object(dc, old);
    gdi_delete_object(font);
    dc_release_window(dc);

    tip_line_h = cell_h - 3;
    rect_rec r{at.x + 12, at.y + 28 - cell_h / 2, at.x + widest + 21,
               at.y + 28 + cell_h / 2 + (lines - 1) * tip_line_h};
    // On a monitor, and clear of the work area's bottom.
    for (int i = 0; i < 400 && !point_on_monitor({r.right, r.top}); i++) r.left -= 5, r.right -= 5;
    for (int i = 0; i < 400 && !point_on_monitor({r.left, r.bottom}); i++) r.top -= 5, r.bottom -= 5;
    rect_rec wa;
    if (work_area_at(at, &wa) && r.bottom > wa.bottom) {
        int up = r.bottom - (wa.bottom - 24);
        r.top -= up;
        r.bottom -= up;
    }
    move_window(tip_hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
    show_window(tip_hwnd, SHOW_NOACTIVATE);
    invalidate_rect(tip_hwnd, nullptr, 0);
    tip_shown = 1;
    if (owner == main_hwnd) {
        set_capture(main_hwnd);
        tip_capture = 1;
    }
}

void paint_tip(win_rec *w) {
    dc_rec *dc = dc_get_window(w);
    if (!dc) return;
    rect_rec r{};
    get_client_rect(w, &r);
    gdi_obj *fill = gdi_create_solid_brush(code_color(14));
    gdi_obj *line = gdi_create_solid_brush(code_color(22));
    dc_fill_rect(dc, r.left, r.top, r.right, r.bottom, line);
    dc_fill_rect(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, fill);
    gdi_delete_object(fill);
    gdi_delete_object(line);
    gdi_obj *font = make_tip_font();
    gdi_obj *old = font ? dc_select_object(dc, font) : nullptr;
    int mode = dc_set_bk_mode(dc, BK_TRANSPARENT);
    colorref ink = dc_set_text_color(dc, code_color(22));
    int y = 0;
    for (const char *p = tip_text; *p; y += tip_line_h) {
        const char *end = strchr(p, '\r');
        int n = end ? (int)(end - p) : (int)strlen(p);
        dc_text_out(dc, 5, y, p, n);
        if (!end) break;
        p = end + 1;
    }
    dc_set_text_color(dc, ink);
    dc_set_bk_mode(dc, mode);
    if (font) {
        dc_select_object(dc, old);
        gdi_delete_object(font);
    }
    dc_release_window(dc);
}

// Takes the tip off the screen; destroy 1 also destroys its window.
static void tip_off(int destroy) {
    if (tip_hwnd && is_window(tip_hwnd)) {
        if (destroy) {
            destroy_window(tip_hwnd);
            tip_hwnd = nullptr;
        } else
            show_window(tip_hwnd, SHOW_HIDE);
        if (main_hwnd) update_window(main_hwnd);
    }
    if (tip_shown) {
        tip_shown = 0;
        set_cursor(CURSOR_ARROW);
    }
    if (tip_capture) release_capture();
    tip_capture = 0;
}

void tip_hide() {
    timer_stop();
    tip_pending = nullptr;
    tip_off(1);
}

int do_tip_cancel() {
    if (!tip_pending && !tip_shown) return 0;
    if (tip_pending && tracked_timer == TIMER_TIP) timer_stop();
    tip_pending = nullptr;
    tip_off(0);
    return 1;
}
