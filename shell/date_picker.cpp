// The date picker "DTSEL": pick_date, its dialog procedure, the mouse hook
// that turns one press-drag-release into a choice, and the month grid's
// painter.
//
// The grid is seven columns by seven rows, the first row the weekday
// heading, then six weeks starting on the Sunday on or before the first of
// the shown month. The choice is the day under the pointer when the left
// button comes up; the hook takes it from the pointer itself at every move,
// press and release, so the result never depends on a paint having run in
// between. The whole grid is drawn on every paint, which also erases the
// discs of cells the pointer has left.
#include "shell/date_picker.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/hooks.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "panels/toolbox.h"
#include "shell/dialog_helpers.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "views/draw.h"
#include "views/owner_button.h"

win_rec *picker_hwnd;
unsigned char picker_clicks;

// Months on either side of today that an unbounded field may reach.
constexpr int PICKER_REACH = 4660;
// The command the picker posts itself when it becomes active.
constexpr int PICKER_RESET = 11;

static date_rec shown;            // the month on display (four-digit year)
static int start_jd, open_jd;     // the marked start day; the day at opening
static int pick_min, pick_max;    // bounds, 0 none
static int chosen;                // the day under the pointer while the button is held
static unsigned char tracking;    // the left button is down
static unsigned char arrow_on[2]; // previous, next
static int drop_x, drop_y;        // the field's lower left corner on the screen
static hook_rec *picker_hook;

static const char *const month_names[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

static int days_in_month(int month, int year) {
    return day_number(1, month == 12 ? 1 : month + 1, month == 12 ? year + 1 : year) -
           day_number(1, month, year);
}

static void set_shown(int jd) {
    shown.day = day_of_month(jd);
    shown.month = month_of_day(jd);
    shown.year = day_year(jd);
}

int picker_header() {
    int first = day_number(1, shown.month, shown.year);
    int next_first = first + days_in_month(shown.month, shown.year);
    int year = shown.year < 1000 ? shown.year + century_base : shown.year;
    char title[40];
    snprintf(title, sizeof title, "%s, %d", month_names[(shown.month + 11) % 12], year);
    arrow_on[1] = !(pick_max && pick_max < next_first);
    // The previous arrow mirrors the next one: only a minimum inside the
    // shown month (or later) stops it.
    arrow_on[0] = !(pick_min && pick_min >= first);
    if (picker_hwnd) {
        set_text_if_changed(get_item(picker_hwnd, PICKER_TITLE), title);
        enable_if_changed(get_item(picker_hwnd, PICKER_PREV), arrow_on[0]);
        enable_if_changed(get_item(picker_hwnd, PICKER_NEXT), arrow_on[1]);
    }
    return first;
}

// The grid's first shown day: the Sunday on or before the month's first.
static int grid_first_day() {
    int first = day_number(1, shown.month, shown.year);
    return first - weekday_plain(first);
}

int picker_day_at(const rect_rec *grid, int x, int y) {
    int w = grid->right - grid->left, h = grid->bottom - grid->top;
    if (w < 7 || h < 7 || x < grid->left || y < grid->top || x >= grid->right || y >= grid->bottom) return 0;
    int col = (x - grid->left) * 7 / w, row = (y - grid->top) * 7 / h;
    if (row < 1) return 0;
    return grid_first_day() + (row - 1) * 7 + col;
}

int picker_cell_rect(const rect_rec *grid, int jd, rect_rec *out) {
    int i = jd - grid_first_day();
    if (i < 0 || i >= 42) return 0;
    int w = grid->right - grid->left, h = grid->bottom - grid->top;
    int col = i % 7, row = 1 + i / 7;
    *out = {grid->left + col * w / 7, grid->top + row * h / 7, grid->left + (col + 1) * w / 7,
            grid->top + (row + 1) * h / 7};
    return 1;
}

int picker_chosen() {
    return chosen;
}

static int in_bounds(int jd) {
    return !(pick_min && jd < pick_min) && !(pick_max && jd > pick_max);
}

static void picker_close() {
    if (!picker_hwnd) return;
    if (picker_hook) remove_hook(picker_hook);
    picker_hook = nullptr;
    win_rec *dlg = picker_hwnd;
    picker_hwnd = nullptr;
    tracking = 0;
    end_dialog(dlg, 0);
}

void picker_escape() {
    picker_clicks = 0;
    chosen = 0;
    picker_close();
}

// Takes the day under a screen point as the chosen day, when it may be
// chosen; repaints the grid when that changed.
static void track_pointer(point_rec screen) {
    win_rec *grid = picker_hwnd ? get_item(picker_hwnd, PICKER_GRID) : nullptr;
    if (!grid) return;
    rect_rec r;
    get_client_rect(grid, &r);
    screen_to_client(grid, &screen);
    int jd = picker_day_at(&r, screen.x, screen.y);
    if (!in_bounds(jd)) jd = 0;
    if (jd != chosen) {
        chosen = jd;
        invalidate_item_noerase(picker_hwnd, PICKER_GRID);
    }
}

static intptr_t picker_hook_proc(int code, uintptr_t message, const mouse_hook_rec *info) {
    if (code < 0 || !picker_hwnd || !info) return call_next_mouse_hook(picker_hook, code, message, info);
    win_rec *w = info->window;
    if (w && (w == get_item(picker_hwnd, PICKER_NEXT) || w == get_item(picker_hwnd, PICKER_PREV)))
        return call_next_mouse_hook(picker_hook, code, message, info);
    switch (message) {
    case MSG_MOUSEMOVE:
    case MSG_NCMOUSEMOVE:
        if (tracking) track_pointer(info->point);
        break;
    case MSG_LBUTTONDOWN:
        tracking = 1;
        if (picker_clicks < 255) picker_clicks++;
        track_pointer(info->point);
        break;
    case MSG_LBUTTONUP:
        if (tracking) track_pointer(info->point);
        tracking = 0;
        post_message(picker_hwnd, MSG_CLOSE, 0, 0);
        break;
    }
    return call_next_mouse_hook(picker_hook, code, message, info);
}

// Pages one month on (dir 1) or back (-1); with Ctrl to December or
// January, which then becomes the start day.
static void picker_page(int dir) {
    if (key_modifiers() & KEY_MOD_CTRL) {
        if (dir > 0) {
            if (shown.month == 12 && shown.day == 31) shown.year++;
            shown.month = 12;
            shown.day = 31;
        } else {
            if (shown.month == 1 && shown.day == 1) shown.year--;
            shown.month = 1;
            shown.day = 1;
        }
        start_jd = day_number(shown.day, shown.month, shown.year);
    } else {
        int day = shown.day;
        set_shown(day_number(15, shown.month, shown.year) + 30 * dir);
        shown.day = day;
    }
    picker_header();
    invalidate_item(picker_hwnd, PICKER_PREV);
    invalidate_item(picker_hwnd, PICKER_NEXT);
    invalidate_item(picker_hwnd, PICKER_GRID);
}

// The month grid on the current target within r (right and bottom excluded).
static void picker_paint_grid(const rect_rec *grid) {
    static const char *const heads[7] = {"Su", "M", "Tu", "W", "Th", "F", "Sa"};
    int w = grid->right - grid->left, h = grid->bottom - grid->top;
    rect_rec all = {grid->left, grid->top, grid->right - 1, grid->bottom - 1};
    set_clip_r(&all);
    fill_rect_r(&all, 31);
    int lh = line_height() > 0 ? line_height() : 10;
    for (int c = 0; c < 7; c++) {
        int cx = grid->left + (2 * c + 1) * w / 14;
        set_text_colors(15, -2);
        int n = (int)strlen(heads[c]);
        draw_text(heads[c], cx - text_width(heads[c], n) / 2, grid->top + h / 14 + lh / 2 - 1, n);
    }
    int head_bottom = grid->top + h / 7 - 1;
    draw_line(grid->left, head_bottom, grid->right - 1, head_bottom, 21);
    int first = grid_first_day();
    for (int i = 0; i < 42; i++) {
        int jd = first + i;
        rect_rec cell;
        picker_cell_rect(grid, jd, &cell);
        int cx = (cell.left + cell.right) / 2, cy = (cell.top + cell.bottom) / 2;
        int in_month = month_of_day(jd) == shown.month && day_year(jd) == shown.year;
        int radius = h / 14;
        if (jd == chosen)
            fill_circle(cx, cy, radius, 12);
        else if (jd == start_jd)
            fill_circle(cx, cy, radius, in_month ? 0 : 34);
        char num[4];
        int n = snprintf(num, sizeof num, "%d", day_of_month(jd));
        set_text_colors(!in_bounds(jd) ? 0 : in_month ? 15 : 7, -2);
        draw_text(num, cx - text_width(num, n) / 2, cy + lh / 2 - 1, n);
    }
}

// Paints the grid into the owner-drawn item's canvas.
static void picker_paint(const draw_item_rec *di) {
    load_system_colors(); // the grid's ground is the system's button face
    uint8_t saved_on = repaint_on;
    repaint_on = 1;
    dc_rec *dc = di->canvas ? dc_get_window(di->canvas) : nullptr;
    if (!dc) {
        picker_paint_grid(&di->rect);
        repaint_on = saved_on;
        return;
    }
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE); // the painter places text by its baseline
    picker_paint_grid(&di->rect);
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
    repaint_on = saved_on;
}

static intptr_t picker_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG: {
        picker_hwnd = dlg;
        int32_t at[2] = {drop_x, drop_y};
        place_dialog(dlg, at);
        picker_hook = install_mouse_hook(picker_hook_proc);
        picker_header();
        return 1;
    }
    case MSG_ACTIVATE:
        post_message(dlg, MSG_COMMAND, PICKER_RESET, 0);
        return 0;
    case MSG_COMMAND:
        switch (wparam & 0xFFFF) {
        case PICKER_RESET:
            if (!tracking) chosen = 0;
            invalidate_item(dlg, PICKER_GRID);
            return 1;
        case PICKER_NEXT:
            if (arrow_on[1]) picker_page(1);
            return 1;
        case PICKER_PREV:
            if (arrow_on[0]) picker_page(-1);
            return 1;
        case PICKER_GRID:
            picker_close();
            return 1;
        case ID_CANCEL:
            picker_escape();
            return 1;
        }
        return 0;
    case MSG_CLOSE:
        picker_close();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (const draw_item_rec *)lparam;
        if (di->ctl_id == PICKER_GRID) {
            picker_paint(di);
            return 1;
        }
        if (di->ctl_id == PICKER_NEXT || di->ctl_id == PICKER_PREV)
            return draw_owner_button(dlg, (int)di->ctl_id, di);
        return 0;
    }
    case MSG_SETCURSOR:
        update_hover_cursor(dlg, lparam);
        return 0;
    }
    return 0;
}

// Keeps an unbounded day within reach of today while the schedule's year
// is near today's (a mistyped year otherwise opens decades away).
static int bound_day(int d, int min, int max) {
    int today = today_day_number();
    int near = abs(sched_year - day_year(today)) <= 3;
    if (max && d > max)
        d = max;
    else if (!max && near && d > today + PICKER_REACH)
        d = today + PICKER_REACH;
    if (min && d < min)
        d = min;
    else if (!min && near && d < today - PICKER_REACH)
        d = today - PICKER_REACH;
    return d;
}

int do_pick_date(win_rec *dialog, int item, int *day, int min, int max, int month_end) {
    if (!day || picker_hwnd) return 0;
    int d = bound_day(*day, min, max);
    pick_min = min;
    pick_max = max;
    start_jd = open_jd = d;
    set_shown(d);
    chosen = 0;
    tracking = 0;
    picker_clicks = 0;
    win_rec *field = dialog ? get_item(dialog, item) : nullptr;
    rect_rec fr = {0, 0, 0, 0};
    if (field) get_window_rect(field, &fr);
    drop_x = fr.left;
    drop_y = fr.bottom;

    dialog_box("DTSEL", dialog ? dialog : main_hwnd, picker_proc, 0);
    picker_close();
    if (is_window(dialog))
        set_focus(dialog);
    else if (main_hwnd)
        set_focus(main_hwnd);

    int result = chosen;
    if (result == start_jd) result = 0;
    if (!result) {
        if (!picker_clicks) return 0;
        int first = day_number(1, shown.month, shown.year);
        if (month_of_day(open_jd) == shown.month && day_year(open_jd) == shown.year) return 0;
        result = month_end ? first + days_in_month(shown.month, shown.year) - 1 : first;
    }
    *day = result;
    if (dialog) invalidate_item(dialog, item);
    return result;
}
