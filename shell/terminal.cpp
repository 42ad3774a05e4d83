// The Terminal window of the debug log (its ring and file are model/term.cpp).
//
// Its class "simp" is the program's, registered at start with the main
// window procedure, which paints the Terminal through paint_terminal. Until
// that class exists, open_terminal registers it with the small procedure
// below (paint, clear on a caption double click, forget on destroy).
#include "shell/terminal.h"

#include "model/term.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/settings.h"

#include <cstring>
#include <string>

// The window's own repaint, at once: each log line shows as it is written.
static void repaint_terminal() {
    if (!is_window(term_hwnd)) return;
    invalidate_rect(term_hwnd, nullptr, 0);
    update_window(term_hwnd);
}

void paint_terminal(dc_rec *dc) {
    if (!dc) return;
    rect_rec r{0, 0, 0, 0};
    if (!get_client_rect(term_hwnd, &r)) r = rect_rec{0, 0, dc_device_caps(dc, 8), dc_device_caps(dc, 10)};
    gdi_obj *olive = gdi_create_solid_brush(rgb_color(130, 130, 0));
    dc_fill_rect(dc, r.left, r.top, r.right, r.bottom, olive);
    gdi_delete_object(olive);
    gdi_obj *old_font = dc_select_object(dc, gdi_stock_object(STOCK_SYSTEM_FONT));
    int old_mode = dc_set_bk_mode(dc, BK_TRANSPARENT);
    text_metrics_rec tm{};
    dc_get_text_metrics(dc, &tm);
    int pitch = tm.height - 3 > 0 ? tm.height - 3 : 1;
    for (int age = 0; age < TERM_LINES; age++) {
        int y = age * pitch;
        if (r.bottom > 0 && y >= r.bottom) break;
        const char *line = term_ring_line(age);
        if (*line) dc_text_out(dc, 10, y, line, (int)strlen(line));
    }
    dc_set_bk_mode(dc, old_mode);
    if (old_font) dc_select_object(dc, old_font);
}

static intptr_t terminal_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
    case MSG_PAINT: {
        if (dc_rec *dc = dc_get_window(w)) {
            paint_terminal(dc);
            dc_release_window(dc);
        }
        validate_rect(w, nullptr);
        return 0;
    }
    case MSG_NCLBUTTONDBLCLK:
        terminal_clear();
        return 0;
    case MSG_DESTROY:
        if (term_hwnd == w) {
            term_hwnd = nullptr;
            term_repaint_hook = nullptr;
        }
        return 0;
    default:
        return default_window_proc(w, msg, wp, lp);
    }
}

void open_terminal(win_rec *main_window) {
    if (is_window(term_hwnd)) return;
    const char *dbg = plat_getenv("DBG");
    if (!(dbg && *dbg) && settings.dbg_force != 1) return;
    rect_rec m{0, 0, 400, 300};
    if (main_window) get_window_rect(main_window, &m);
    int x = m.right, y = m.top;
    if (!point_on_monitor(point_rec{x, y})) x -= 300;
    int width = 300;
    while (width > 100 && !point_on_monitor(point_rec{x + width, y})) width -= 50;
    int height = (m.bottom - m.top) * 8 / 10;
    std::string caption = "Terminal";
    if (dbgf_path && *dbgf_path) caption += std::string(":  ") + dbgf_path;
    register_class("simp", terminal_proc, 0, nullptr); // refused when the program registered it first
    win_rec *w = create_window(0, "simp", caption.c_str(), STYLE_OVERLAPPEDWINDOW, x, y, width, height,
                               nullptr, 0, nullptr);
    if (!w) return;
    term_hwnd = w;
    term_repaint_hook = repaint_terminal;
    show_window(w, SHOW_SHOW);
    repaint_terminal();
    if (is_window(main_window)) {
        set_active_window(main_window);
        set_focus(main_window);
    }
}

void close_terminal() {
    if (!is_window(term_hwnd)) {
        term_hwnd = nullptr;
        term_repaint_hook = nullptr;
        return;
    }
    win_rec *w = term_hwnd;
    destroy_window(w);
    term_hwnd = nullptr;
    term_repaint_hook = nullptr;
}
