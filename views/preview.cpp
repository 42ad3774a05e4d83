// The print preview (see preview.h).
//
// The one idea: everything on the screen follows from four values, the
// base rectangle, the zoom, the scroll offset and the sheet shown. The
// sheet's rectangle is refitted from them whenever one changes, and the
// picture of the sheet is only made again when what prints changes (the
// sheet, the scale, the shift); zooming and scrolling replay it.
//
// Sections: the state; fitting; drawing; opening and closing; zoom,
// scrolling, sheets and scale; the popup and the messages.
#include "views/preview.h"

#include <cmath>
#include <cstdio>

#include "model/records.h"
#include "model/view_flags.h"
#include "model/view_state.h"
#include "model/change_hooks.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "model/shell_hooks.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "views/draw.h"
#include "views/page_layout.h"
#include "views/print.h"
#include "views/print_sheets.h"
#include "views/redraw.h"
#include "views/view_layout.h"

// ---------------------------------------------------------------------------
// The state

unsigned char preview_state;
// 1 fits the sheet into the base rectangle. Above 1 the scroll bars show and scrolling works; a
// zoom that would pass 60 is refused in end_zoom.
float preview_zoom = 1;
// Pixels taken off the sheet's left and top, x then y. Either can be negative when the sheet is
// moved right or down.
int preview_scroll_pos[2];
// The base is a copy of view_rect taken by preview_save_rect. The page rectangle is derived from
// it by fit_rect and goes stale when zoom or scroll changes without a refit.
rect_rec preview_base, preview_page_rect;
unsigned char preview_zooming;

// pv_menu belongs to the preview and is destroyed on closing; normal_menu is only the window's own
// menu, remembered to be put back.
static menu_rec *pv_menu, *normal_menu;
static win_rec *pv_hscroll, *pv_vscroll;
// -1 equals no mask of four bits, so the next update sets the items whatever their states.
static int menu_bits = -1; // the four menu states drawn last
static int zoom_from[2];   // the zoom rectangle's first corner
static rect_rec zoom_box;  // the rectangle drawn last (left > right: none)
static int busy;           // a render for the preview runs

enum { BAR = 16, SHEET_INSET = 4 };

// Index into the page's print_scale; layout kinds from 6 up share slot 0.
static int page_kind() {
    int k = layout_kind();
    return k < 6 ? k : 0;
}

// A stored 0 means that no scale was chosen and reads as 2.5. Read the scale through here, not
// from print_scale directly.
static float current_scale() {
    if (!cpg) return 2.5f;
    float s = cpg->print_scale[page_kind()];
    return s == 0 ? 2.5f : s;
}

// ---------------------------------------------------------------------------
// Fitting

// The sheet's rectangle from the base, the zoom and the scroll, fitted to
// the paper's proportions and inset; then the scroll ranges.
static void fit_preview_page(int ranges);

// Example: a base of 800 by 600 at 0,0, zoom 1, no scroll, paper 1.25 times as high as wide. The
// full width would need 1000 pixels of height, so the height decides: 480 wide, 160 from the left.
// Inset by 4, the sheet runs from 164,4 to 636,596.
static void fit_rect() {
    int pw, ph;
    page_device_rect(576, 576, &pw, &ph);
    rect_rec b = preview_base;
    double w = (b.right - b.left) * preview_zoom, h = (b.bottom - b.top) * preview_zoom;
    double left = b.left - preview_scroll_pos[0], top = b.top - preview_scroll_pos[1];
    double ratio = pw > 0 ? (double)ph / pw : 1;
    double fw = w, fh = h;
    if (ratio * w > h)
        fw = h / ratio;
    else
        fh = ratio * w;
    left += (w - fw) / 2;
    top += (h - fh) / 2;
    preview_page_rect = {(int)left + SHEET_INSET, (int)top + SHEET_INSET, (int)(left + fw) - SHEET_INSET,
                         (int)(top + fh) - SHEET_INSET};
}

// The client area the sheet lies on (the view without its bottom strip,
// less the scroll bars while zoomed).
static rect_rec desk_rect() {
    rect_rec c = view_rect;
    if (preview_zoom > 1) {
        c.right -= BAR;
        c.bottom -= BAR;
    }
    return c;
}

// Moves the sheet one step along an axis (0 x, 1 y) forward or back;
// 1 when it could.
static int scroll_step(int axis, int forward) {
    // Example: a desk 800 wide gives steps of 200 and a margin of 20. Forward is allowed while the
    // sheet's right edge lies beyond 780, and moves the sheet 200 to the left. The margin keeps a
    // strip of the sheet within reach.
    rect_rec c = desk_rect();
    int extent = axis ? c.bottom - c.top : c.right - c.left;
    int unit = extent / 4;
    // A desk under 4 pixels would give steps of 0, which move nothing while still reporting a
    // move.
    if (unit < 1) return 0;
    int margin = unit < 20 ? unit : 20;
    int near_edge = axis ? preview_page_rect.top : preview_page_rect.left;
    int far_edge = axis ? preview_page_rect.bottom : preview_page_rect.right;
    int client_near = axis ? c.top : c.left, client_far = axis ? c.bottom : c.right;
    if (forward ? far_edge > client_far - margin : near_edge < client_near + margin) {
        preview_scroll_pos[axis] += forward ? unit : -unit;
        // The next step's edge test reads the sheet's rectangle, so it has to follow the position
        // at once.
        fit_rect();
        return 1;
    }
    return 0;
}

// The scroll bars' ranges: as far as 100 steps each way reach.
static void set_preview_scroll_ranges() {
    // The ranges are found by really stepping the sheet, so the position is saved here and put
    // back after each direction.
    int saved[2] = {preview_scroll_pos[0], preview_scroll_pos[1]};
    for (int axis = 0; axis < 2; axis++) {
        win_rec *bar = axis ? pv_vscroll : pv_hscroll;
        int lo = preview_scroll_pos[axis], hi = lo;
        for (int i = 0; i < 100 && scroll_step(axis, 1); i++) hi = preview_scroll_pos[axis];
        // Put back before stepping the other way, so that the low end is measured from the real
        // position and not from the high end. With no step possible, both ends stay at the current
        // position.
        preview_scroll_pos[0] = saved[0], preview_scroll_pos[1] = saved[1];
        fit_rect();
        for (int i = 0; i < 100 && scroll_step(axis, 0); i++) lo = preview_scroll_pos[axis];
        preview_scroll_pos[0] = saved[0], preview_scroll_pos[1] = saved[1];
        fit_rect();
        if (bar) {
            set_scroll_range(bar, BAR_CTL, lo, hi, 0);
            set_scroll_pos(bar, BAR_CTL, saved[axis], 1);
        }
    }
}

// Drawing passes 0, since measuring the ranges moves the sheet to and fro; it is asked for when
// the base or the zoom changes.
static void fit_preview_page(int ranges) {
    fit_rect();
    if (ranges) set_preview_scroll_ranges();
}

// Window point to page units, the reverse of page_to_preview but for rounding. With a sheet from
// 164, 472 wide, for 4720 units, x = 264 gives 1000. An image shift of 0.5 takes off 288, leaving
// 712. A sheet without extent gives 0.
void preview_to_page(int x, int y, int *px, int *py) {
    int pw, ph;
    page_device_rect(576, 576, &pw, &ph);
    const rect_rec &s = preview_page_rect;
    double sw = s.right - s.left, sh = s.bottom - s.top;
    *px = sw > 0 ? (int)std::lround((x - s.left) * pw / sw - image_shift[0] * 576) : 0;
    *py = sh > 0 ? (int)std::lround((y - s.top) * ph / sh - image_shift[1] * 576) : 0;
}

// The shift is added before scaling: with the same sheet, unit 712 and a shift of 0.5 make 1000,
// which is 100 pixels from the left edge, so x = 264.
void page_to_preview(int px, int py, int *x, int *y) {
    int pw, ph;
    page_device_rect(576, 576, &pw, &ph);
    const rect_rec &s = preview_page_rect;
    *x = pw > 0 ? (int)std::lround(s.left + (px + image_shift[0] * 576) * (s.right - s.left) / pw) : s.left;
    *y = ph > 0 ? (int)std::lround(s.top + (py + image_shift[1] * 576) * (s.bottom - s.top) / ph) : s.top;
}

// ---------------------------------------------------------------------------
// Drawing

int preview_item_enabled(unsigned id) {
    // The page keys ask here too before turning a sheet, so these conditions guard more than the
    // menu's looks. An id not listed counts as enabled.
    switch (id) {
    case CMD_PV_ZOOM_OUT:
        return preview_zoom > 1;
    case CMD_PV_RESET:
        return current_scale() != 2.5f;
    case CMD_PV_PREV:
        return print_pages >= 2 && print_pass >= 2;
    case CMD_PV_NEXT:
        return print_pages >= 2 && print_pass < print_pages;
    }
    return 1;
}

// Greys or enables the four items whose state changes; the bar is drawn
// again only when one of them changed.
static void update_preview_menu() {
    static const unsigned ids[4] = {CMD_PV_ZOOM_OUT, CMD_PV_RESET, CMD_PV_PREV, CMD_PV_NEXT};
    // One bit per item in the order of ids. On the first of three sheets, unzoomed and at scale
    // 2.5, only the next-sheet item is on, which gives 8.
    int bits = 0;
    for (int i = 0; i < 4; i++)
        if (preview_item_enabled(ids[i])) bits |= 1 << i;
    if (bits == menu_bits || !pv_menu) return;
    menu_bits = bits;
    for (int i = 0; i < 4; i++)
        enable_menu_item(pv_menu, ids[i], MENU_BYCOMMAND | (bits >> i & 1 ? MENU_ENABLED : MENU_GRAYED));
    if (main_hwnd) draw_menu_bar(main_hwnd);
}

int preview_bars_shown() {
    return pv_hscroll && is_visible(pv_hscroll) && pv_vscroll && is_visible(pv_vscroll);
}

// The bars are placed even while hidden. Each stops BAR pixels short of the corner so that they
// don't overlap; draw_preview_frame fills that corner.
static void show_bars() {
    int on = preview_zoom > 1;
    rect_rec c = view_rect;
    if (pv_hscroll) {
        move_window(pv_hscroll, c.left, c.bottom - BAR, c.right - c.left - BAR, BAR, 1);
        show_window(pv_hscroll, on ? SHOW_NORMAL : SHOW_HIDE);
    }
    if (pv_vscroll) {
        move_window(pv_vscroll, c.right - BAR, c.top, BAR, c.bottom - c.top - BAR, 1);
        show_window(pv_vscroll, on ? SHOW_NORMAL : SHOW_HIDE);
    }
}

// The desk, the sheet's shadow and the sheet, and the picture on it.
static void draw_preview_frame() {
    rect_rec d = desk_rect(), s = preview_page_rect;
    rect_rec g = {s.left - 1, s.top - 1, s.right + 1, s.bottom + 1};
    set_clip_r(&view_rect);
    // The desk around the sheet, up to the sheet's outline; the shadow
    // then lies on it.
    if (s.top > d.top) fill_rect(d.left, d.top, d.right, s.top - 1, 17);
    if (s.bottom < d.bottom) fill_rect(d.left, s.bottom + 1, d.right, d.bottom, 17);
    if (s.left > d.left) fill_rect(d.left, s.top, s.left - 1, s.bottom, 17);
    if (s.right < d.right) fill_rect(s.right + 1, s.top, d.right, s.bottom, 17);
    if (preview_zoom > 1) fill_rect(d.right + 1, d.bottom + 1, view_rect.right, view_rect.bottom, 17);
    set_clip_r(&d);
    // A two-pixel shadow along the top and the right.
    for (int i = 0; i < 2; i++) {
        draw_line(g.right + i, g.top - i, g.right + i, g.bottom - i - 1, 22);
        draw_line(g.left + i + 2, g.top - i, g.right + i, g.top - i, 22);
    }
    // The paper is filled only where it shows on the desk; a sheet scrolled or zoomed past the
    // edge gives an empty rectangle, which is skipped.
    rect_rec in = {s.left + 1, s.top + 1, s.right - 1, s.bottom - 1}, vis;
    intersect_rect(&vis, &in, &d);
    if (vis.left <= vis.right && vis.top <= vis.bottom) fill_rect_r(&vis, 0);
    draw_rect_outline_r(&s, 22);
    flush_lines();
    // Without a picture the frame and the blank sheet stay as drawn.
    if (!preview_picture || !draw_dc) return;
    // Two pixels inside the sheet, so that the picture doesn't paint over the outline.
    rect_rec p = {s.left + 2, s.top + 2, s.right - 2, s.bottom - 2};
    intersect_rect(&vis, &p, &d);
    if (vis.left > vis.right || vis.top > vis.bottom) return;
    set_clip_r(&vis);
    int pw, ph;
    page_device_rect(576, 576, &pw, &ph);
    // The image shift moves the picture on the sheet, as on the paper.
    int dx = pw > 0 ? (int)(image_shift[0] * 576 * (p.right - p.left) / pw) : 0;
    // Scaled from page units to pixels: a shift of 0.5 is 288 units, which on 468 pixels for 4680
    // units moves the picture by 28.
    int dy = ph > 0 ? (int)(image_shift[1] * 576 * (p.bottom - p.top) / ph) : 0;
    picture_play(draw_dc, preview_picture, 0, 0, pw, ph, p.left + dx, p.top + dy, p.right + dx,
                 p.bottom + dy);
}

// With render the picture is made anew first; otherwise the existing one is played again at the
// current zoom and scroll. A call arriving while a render runs is dropped by the busy test.
void draw_preview(int render) {
    if (busy || !preview_state) return;
    if (render) {
        busy = 1;
        picture_delete(preview_picture);
        // Cleared along with the delete, so that a render that makes no picture leaves null here
        // and not a freed one.
        preview_picture = nullptr;
        print_output = PRINT_TO_PREVIEW;
        render_print_page();
        print_output = 0;
        busy = 0;
    }
    draw_begin(nullptr);
    show_bars();
    // Refitted on each draw, so callers may change the scroll position and just draw, as thumb
    // tracking does.
    fit_preview_page(0);
    draw_preview_frame();
    set_clip_r(&client_rect);
    draw_end();
    if (pv_hscroll) set_scroll_pos(pv_hscroll, BAR_CTL, preview_scroll_pos[0], 1);
    if (pv_vscroll) set_scroll_pos(pv_vscroll, BAR_CTL, preview_scroll_pos[1], 1);
    // Last, because the items depend on the zoom, the scale and the sheet numbers, and those have
    // to be settled by then.
    update_preview_menu();
}

// ---------------------------------------------------------------------------
// Opening and closing

void preview_save_rect(int redraw) {
    // Back to the whole sheet: also used to zoom out, to turn sheets and after a size change. The
    // three values are reset before the refit, which reads them.
    preview_base = view_rect;
    preview_scroll_pos[0] = preview_scroll_pos[1] = 0;
    preview_zoom = 1;
    fit_preview_page(1);
    if (redraw) draw_preview(0);
}

// The state is 1 while opening and 2 once the first picture is made. Painting, sheet keys, mouse
// presses and the popup wait for 2, so messages arriving in between don't act on a half-built
// preview.
static void open_preview() {
    if (!cpg || !main_hwnd) return;
    print_pages = print_pass = 0;
    preview_state = 1;
    scrollbars_hide();
    if (!pv_menu) pv_menu = load_menu("PVMENU");
    normal_menu = get_menu(main_hwnd);
    if (pv_menu) set_menu(main_hwnd, pv_menu);
    menu_bits = -1;
    pv_hscroll = create_window(0, "SCROLLBAR", "", STYLE_CHILD, 0, 0, 10, 10, main_hwnd, 10, nullptr);
    pv_vscroll = create_window(0, "SCROLLBAR", "", STYLE_CHILD | (uint32_t)SCROLLBAR_VERT, 0, 0, 10, 10,
                               main_hwnd, 11, nullptr);
    // The client size is brought up to date after the menu change and before preview_save_rect
    // copies view_rect as the base.
    update_client_size();
    preview_save_rect(0);
    show_bars();
    draw_preview(1);
    preview_state = 2;
    update_preview_menu();
}

static void close_preview() {
    // The window gets its own menu back before the preview's is destroyed, so that it isn't left
    // with a menu that no longer exists.
    if (main_hwnd && normal_menu) set_menu(main_hwnd, normal_menu);
    normal_menu = nullptr;
    // Cleared early, so that messages sent while the windows go away are no longer taken by
    // preview_message.
    preview_state = 0;
    preview_zooming = 0;
    if (pv_menu) destroy_menu(pv_menu);
    pv_menu = nullptr;
    picture_delete(preview_picture);
    preview_picture = nullptr;
    if (pv_hscroll) destroy_window(pv_hscroll);
    if (pv_vscroll) destroy_window(pv_vscroll);
    pv_hscroll = pv_vscroll = nullptr;
    print_pages = print_pass = 0;
    if (cpg) count_page_rows();
    update_client_size();
    full_redraw();
}

void set_preview_mode(int on) {
    if (on && !preview_state)
        open_preview();
    else if (preview_state)
        close_preview();
}

void end_preview() {
    if (preview_state) close_preview();
}

// ---------------------------------------------------------------------------
// Zoom, scrolling, sheets and scale

int preview_scroll(int dx, int dy, int probe) {
    // dx and dy count steps of a quarter of the desk. Returns 0 unzoomed or when neither axis
    // could move; a probe skips the measuring and the drawing.
    if (preview_zoom <= 1 || (!dx && !dy)) return 0;
    if (!probe) set_preview_scroll_ranges();
    int moved = 0;
    for (int axis = 0; axis < 2; axis++) {
        int n = axis ? dy : dx;
        for (int i = 0; i < (n < 0 ? -n : n); i++) moved |= scroll_step(axis, n > 0);
    }
    if (moved && !probe) draw_preview(0);
    return moved;
}

void preview_scroll_msg(uintptr_t wparam, unsigned message) {
    // The low word is the scroll code, the high word the thumb position. The position is signed
    // because the range can start below 0: 0xFF38 is -200.
    int code = (int)(wparam & 0xFFFF), thumb = (int16_t)((wparam >> 16) & 0xFFFF);
    int axis = message == MSG_VSCROLL ? 1 : 0;
    int steps = 0;
    switch (code) {
    case SCROLL_LINEUP:
        steps = -1;
        break;
    case SCROLL_LINEDOWN:
        steps = 1;
        break;
    // Three steps of a quarter desk, so a page scroll keeps a quarter of what was in view.
    case SCROLL_PAGEUP:
        steps = -3;
        break;
    case SCROLL_PAGEDOWN:
        steps = 3;
        break;
    case SCROLL_THUMBTRACK:
        // The sheet follows the thumb at once.
        preview_scroll_pos[axis] = thumb;
        draw_preview(0);
        return;
    default:
        return;
    }
    preview_scroll(axis ? 0 : steps, axis ? steps : 0, 0);
}

// The sheet number is held between 1 and the count: from 3 of 3, one step on gives 4 and comes
// back to 3. A count of 0 means it isn't known yet, and then only the lower end holds. The new
// sheet is shown unzoomed.
void preview_turn_page(int step) {
    if (!preview_state) return;
    print_pass += step;
    if (print_pass < 1) print_pass = 1;
    if (print_pages > 0 && print_pass > print_pages) print_pass = print_pages;
    unsigned char held = arrow_held;
    arrow_held = 1;
    preview_save_rect(0);
    draw_preview(1);
    arrow_held = held;
}

// A step of 0 goes back to 2.5; any other step is added to the scale in use. Returns 1 only when
// the scale changed, so at the floor of 0.5 a further step down returns 0 and makes no new
// picture.
int adjust_print_scale(float step) {
    if (!cpg) return 0;
    float &s = cpg->print_scale[page_kind()];
    float before = current_scale();
    float now = step == 0 ? 2.5f : before + step;
    // Tenths added again and again drift: the scale keeps a tenth's steps.
    now = std::round(now * 10) / 10;
    if (now < 0.5f) now = 0.5f;
    if (now == before) return 0;
    s = now;
    // Another scale can divide the page into a different number of sheets, so the old count and
    // sheet number are dropped.
    print_pages = print_pass = 0;
    if (preview_state) draw_preview(1);
    return 1;
}

void preview_key(int key) {
    if (key == VKEY_LEFT) image_shift[0] -= 0.1f;
    if (key == VKEY_RIGHT) image_shift[0] += 0.1f;
    if (key == VKEY_UP) image_shift[1] -= 0.1f;
    if (key == VKEY_DOWN) image_shift[1] += 0.1f;
    // Kept to whole tenths, so that stepping there and back ends at exactly 0; the popup offers to
    // clear the shift whenever it isn't 0.
    for (float &v : image_shift) v = std::round(v * 10) / 10;
    draw_preview(1);
}

// The zoom rectangle drawn in XOR, so that drawing it again takes it away.
static void xor_box(const rect_rec &r) {
    // The empty box draws nothing, so the first move needs no special case. Any other box has to
    // be passed twice with the same corners, or its outline stays on the screen.
    if (r.left > r.right) return;
    draw_begin(nullptr);
    set_clip_r(&view_rect);
    set_xor_mode(3);
    draw_rect_outline(r.left, r.top, r.right, r.bottom, 0);
    flush_lines();
    set_xor_mode(0);
    draw_end();
}

void preview_press(intptr_t lparam) {
    if (key_modifiers() & (KEY_MOD_CTRL | KEY_MOD_ALT)) return;
    zoom_from[0] = lparam_x(lparam);
    zoom_from[1] = lparam_y(lparam);
    zoom_box = {0, 0, -1, -1};
    preview_zooming = 1;
    // With the capture the release still reaches the window when the mouse has left it.
    set_capture(main_hwnd);
    set_cursor(CURSOR_CROSS);
}

// The zoom rectangle ends: at the release (apply) or by a key (nothing).
static void end_zoom(int apply, intptr_t lparam) {
    // The outline is taken away first, while the picture beneath it is still the one it was drawn
    // on.
    xor_box(zoom_box);
    zoom_box = {0, 0, -1, -1};
    preview_zooming = 0;
    release_capture();
    set_cursor(CURSOR_ARROW);
    if (!apply) return;
    int x = lparam_x(lparam), y = lparam_y(lparam);
    int left = x < zoom_from[0] ? x : zoom_from[0], top = y < zoom_from[1] ? y : zoom_from[1];
    int w = (x > zoom_from[0] ? x : zoom_from[0]) - left, h = (y > zoom_from[1] ? y : zoom_from[1]) - top;
    // A box of 2 pixels or less either way counts as a plain click and doesn't zoom.
    if (w <= 2 || h <= 2) return;
    // The longer side decides. With a base of 800 by 600, a box 200 wide and 100 high gives 4; one
    // 100 wide and 144 high gives 600 / 150, also 4.
    float factor = h > w ? (float)preview_base.bottom / (h + 6) : (float)preview_base.right / w;
    if (preview_zoom * factor > 60) return;
    preview_zoom *= factor;
    // Brings the box's corner to the top left: with factor 4 and no scroll yet, a corner at 100,50
    // gives a scroll of 400,200. The old scroll is added before multiplying, so zooming in again
    // from a zoomed view works too.
    preview_scroll_pos[0] = (int)(factor * (left + preview_scroll_pos[0]));
    preview_scroll_pos[1] = (int)(factor * (top + preview_scroll_pos[1]));
    fit_preview_page(1);
    draw_preview(0);
}

// ---------------------------------------------------------------------------
// The popup and the messages

int preview_popup_items(const char **items, int max) {
    // The letter after each ampersand is what preview_popup switches on, so changing a label's
    // letter means changing its case there as well.
    const char *all[8];
    int n = 0;
    all[n++] = "Print &now";
    all[n++] = "&Print...";
    all[n++] = "";
    if (preview_zoom > 1) all[n++] = "&Zoom out";
    if (image_shift[0] != 0 || image_shift[1] != 0) all[n++] = "Clear image &shift";
    all[n++] = "&Close preview";
    // max counts the closing null: with 4, three items and the null are written.
    int k = 0;
    for (; k < n && k < max - 1; k++) items[k] = all[k];
    items[k] = nullptr;
    return k;
}

void preview_popup() {
    const char *items[8];
    preview_popup_items(items, 8);
    switch (popup_menu(items, nullptr)) {
    case 'n':
    case 'p':
        // Posted, so that printing starts from the message loop after the popup is done.
        if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_PRINT, 0);
        break;
    case 'z':
        preview_save_rect(1);
        break;
    case 's':
        image_shift[0] = image_shift[1] = 0;
        draw_preview(1);
        break;
    case 'c':
        set_preview_mode(0);
        break;
    }
}

// Returns 1 when the preview has dealt with the message, even by ignoring it, and 0 when the
// caller should handle it as usual.
int preview_message(unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (!preview_state) return 0;
    switch (msg) {
    case MSG_PAINT:
        if (preview_state == 2) draw_preview(0);
        // Done even when nothing was drawn, since a window left invalid would go on getting paint
        // messages.
        validate_rect(main_hwnd, nullptr);
        return 1;
    case MSG_SIZE:
        update_client_size();
        preview_save_rect(0);
        invalidate_rect(main_hwnd, nullptr, 0);
        return 1;
    case MSG_KEYDOWN:
        // While a zoom box is being dragged a key only cancels the box; even Escape leaves the
        // preview open then.
        if (preview_zooming) {
            end_zoom(0, 0);
            return 1;
        }
        if (wparam == VKEY_ESCAPE) {
            set_preview_mode(0);
        } else if ((wparam == VKEY_PRIOR || wparam == VKEY_NEXT) && preview_state == 2) {
            unsigned id = wparam == VKEY_PRIOR ? CMD_PV_PREV : CMD_PV_NEXT;
            if (preview_item_enabled(id)) preview_turn_page(wparam == VKEY_PRIOR ? -1 : 1);
        } else if ((key_modifiers() & KEY_MOD_CTRL) && (wparam == VKEY_LEFT || wparam == VKEY_RIGHT ||
                                                        wparam == VKEY_UP || wparam == VKEY_DOWN)) {
            preview_key((int)wparam);
        }
        return 1;
    // Swallowed, so that they don't act on the schedule while the preview covers it.
    case MSG_CHAR:
    case MSG_KEYUP:
    case MSG_LBUTTONDBLCLK:
    case MSG_RBUTTONDBLCLK:
        return 1;
    case MSG_HSCROLL:
    case MSG_VSCROLL:
        preview_scroll_msg(wparam, msg);
        return 1;
    case MSG_MOUSEWHEEL: {
        // Only the sign counts: a wheel message moves one step, up for a positive value.
        int delta = (int16_t)((wparam >> 16) & 0xFFFF);
        if (delta) preview_scroll(0, delta > 0 ? -1 : 1, 0);
        return 1;
    }
    case MSG_LBUTTONDOWN:
        if (preview_state == 2) preview_press(lparam);
        return 1;
    case MSG_MOUSEMOVE:
        // The old box is drawn again to erase it before the new one appears. The corners are
        // sorted, so dragging up or to the left works as well.
        if (preview_zooming) {
            xor_box(zoom_box);
            int x = lparam_x(lparam), y = lparam_y(lparam);
            zoom_box = {x < zoom_from[0] ? x : zoom_from[0], y < zoom_from[1] ? y : zoom_from[1],
                        x > zoom_from[0] ? x : zoom_from[0], y > zoom_from[1] ? y : zoom_from[1]};
            xor_box(zoom_box);
        }
        return 1;
    case MSG_LBUTTONUP:
        if (preview_zooming) end_zoom(1, lparam);
        return 1;
    case MSG_RBUTTONDOWN:
        if (preview_zooming)
            end_zoom(0, 0);
        else if (preview_state == 2)
            preview_popup();
        return 1;
    }
    return 0;
}
