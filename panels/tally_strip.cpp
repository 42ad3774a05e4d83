// The statistics strip ("TADD"). See tally_strip.h.
//
// The strip is a frameless child of the main window below the toolbar.
// Its width follows what it offers: the third combo (the weekday duty
// weeks begin on) only matters to the duty-hour report, so the strip is
// cut after the second combo for every other content.
#include "panels/tally_strip.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/pages.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "rules/duty_hours.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "model/shell_hooks.h"
#include "tally/box_refresh.h"
#include "tally/compute.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/preview.h"
#include "views/redraw.h"
#include "views/toolbar.h"

win_rec *tally_strip_hwnd;
static unsigned char filling; // the strip fills its combos: their notifications change nothing

struct strip_content_rec {
    const char *text;
    int type; // the page type whose statistics are shown
};

static const strip_content_rec strip_contents[] = {
    {"Call", PAGE_CALL},
    {"Clinics", PAGE_CLINIC},
    {"Shifts", PAGE_SHIFT},
    {"Duty hours", STATS_DUTY_HOURS},
};

static int strip_wanted() {
    return acad_sched && class_view && !preview_state && !refresh_hold && main_hwnd;
}

// Where the strip goes: below the toolbar, or below the status line when
// that runs on its own line under the toolbar (its font is 0.76 of the
// toolbar's height, its line 2.2 font heights tall).
static void strip_origin(int *x, int *y) {
    if (news_state == 2) {
        *x = 4;
        *y = toolbar_h + (int)(2.2 * (int)(0.76 * toolbar_h)) + 6;
    } else {
        *x = 8;
        *y = toolbar_h + 10;
    }
}

static void fill_strip(win_rec *w) {
    filling = 1;
    win_rec *c = get_item(w, TADD_CONTENT);
    list_reset(c);
    for (const strip_content_rec &k : strip_contents) {
        if (k.type != STATS_DUTY_HOURS && !find_page_by_type(k.type)) continue;
        int i = list_add(c, k.text);
        list_set_data(c, i, k.type);
        if (k.type == last_call_page_type) list_set_sel(c, i);
    }
    static const char *const periods[] = {"1 Quarter", "1/2 year", "Full year"};
    c = get_item(w, TADD_PERIOD);
    list_reset(c);
    for (const char *p : periods) list_add(c, p);
    list_set_sel(c, stats_period >= 0 && stats_period <= 2 ? stats_period : 2);
    c = get_item(w, TADD_WEEK);
    list_reset(c);
    static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    char text[40];
    for (const char *d : days) {
        snprintf(text, sizeof text, "Begin weeks on %s", d);
        list_add(c, text);
    }
    list_set_sel(c, duty_week_start_day >= 0 && duty_week_start_day <= 6 ? duty_week_start_day : 0);
    filling = 0;
}

// The right and bottom edges of a control in the strip's client area.
static void item_extent(win_rec *w, int id, int *right, int *bottom) {
    rect_rec r;
    if (!get_window_rect(get_item(w, id), &r)) return;
    point_rec p = {r.right, r.bottom};
    screen_to_client(w, &p);
    if (p.x > *right) *right = p.x;
    if (p.y > *bottom) *bottom = p.y;
}

static void size_strip(win_rec *w) {
    int right = 0, bottom = 0;
    item_extent(w, TADD_CONTENT, &right, &bottom);
    item_extent(w, last_call_page_type == STATS_DUTY_HOURS ? TADD_WEEK : TADD_PERIOD, &right, &bottom);
    int x, y;
    strip_origin(&x, &y);
    move_window(w, x, y, right + 4, bottom + 4, 1);
}

// Shows the statistics of another page type, through the View menu's page
// switch and back to the statistics view, with repainting held meanwhile.
static void switch_statistics(int type) {
    if (type == last_call_page_type) return;
    uint8_t drawing = repaint_on;
    repaint_on = 0;
    if (type == STATS_DUTY_HOURS) {
        // The call page, or the shift page where no rotation takes call.
        godpg(STATS_DUTY_HOURS, 0);
        last_call_page_type = STATS_DUTY_HOURS;
    } else {
        do_command(type == PAGE_SHIFT    ? CMD_SHIFT_PAGE
                   : type == PAGE_CLINIC ? CMD_CLINIC_PAGE
                                         : CMD_CALL_PAGE,
                   0);
    }
    do_command(CMD_STATISTICS, 0);
    repaint_on = drawing;
    view_title();
    full_redraw();
    refresh_all_views();
    refresh_view_period_box(0);
}

// A new period or week start: the report window and the tallies again,
// the title and the page.
static void report_changed() {
    compute_duty_hours();
    if (cpg) compute_tallies(cpg->col_unit);
    view_title();
    full_redraw();
}

static intptr_t strip_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    switch (msg) {
    case MSG_INITDIALOG:
        tally_strip_hwnd = w;
        fill_strip(w);
        post_message(w, MSG_COMMAND, TADD_SIZE, 0);
        return 1;
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == TADD_SIZE) {
            size_strip(w);
            return 1;
        }
        if (filling || code != COMBO_SELCHANGE) return 1;
        win_rec *c = get_item(w, id);
        int sel = list_get_sel(c);
        if (sel < 0) return 1;
        switch (id) {
        case TADD_CONTENT:
            switch_statistics((int)list_get_data(c, sel));
            if (tally_strip_hwnd) {
                fill_strip(tally_strip_hwnd);
                post_message(tally_strip_hwnd, MSG_COMMAND, TADD_SIZE, 0);
            }
            return 1;
        case TADD_PERIOD:
            stats_period = sel;
            report_changed();
            return 1;
        case TADD_WEEK:
            duty_week_start_day = sel;
            report_changed();
            return 1;
        }
        return 1;
    }
    }
    return 0;
}

void open_tally_toolbar() {
    if (!strip_wanted()) {
        close_tally_toolbar();
        return;
    }
    if (tally_strip_hwnd) {
        fill_strip(tally_strip_hwnd);
        post_message(tally_strip_hwnd, MSG_COMMAND, TADD_SIZE, 0);
        return;
    }
    win_rec *w = create_child_dialog("TADD", main_hwnd, strip_proc, 0);
    if (!w) return;
    tally_strip_hwnd = w;
    rect_rec r = {};
    get_window_rect(w, &r);
    int x, y;
    strip_origin(&x, &y);
    move_window(w, x, y, r.right - r.left, r.bottom - r.top, 0);
    show_window(w, SHOW_SHOW);
}

void close_tally_toolbar() {
    win_rec *w = tally_strip_hwnd;
    tally_strip_hwnd = nullptr;
    if (w && is_window(w)) end_dialog(w, 0);
}
