// The server backups box. See backup_list.h.
//
// The list is the rows of the last backups reply (BKUP lines, kept by the
// reply reader in arrival order). The service sends the rows of a year
// together; a heading item, taller than the rows, stands before each run.
// Only a click on a row's date opens the backup, as that date is drawn
// like a link: a click elsewhere only selects the row.
#include "web/backup_list.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/list_heights.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/messages.h"
#include "views/draw.h"
#include "web/client_state.h"
#include "web/hosts.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/retrieve.h"

win_rec *backup_list_hwnd;

enum { COLUMNS = 5, LEFT = 6, HEADING_TALLER = 6, LATER_HEADING_TALLER = 12, ITEM_EXTRA = 2 };
enum { COLOR_HEADING = 37, COLOR_SELECTED = 24, COLOR_PLAIN = 0, COLOR_LINK = 1, COLOR_TEXT = 15 };

static int date_left = -1, date_right = -1; // the x range the rows' dates were drawn in
// Per list item: 1 for a year's heading, as the list is filled (the list
// measures an item before its data is set).
static unsigned char heading_at[2 * BACKUP_ROWS_MAX];

// The custom server is set aside while the built-in host answers, and put
// back after.
struct server_aside {
    std::string kept;
    server_aside() {
        if (custom_server) kept = custom_server;
        set_custom_server("");
    }
    ~server_aside() { set_custom_server(kept.c_str()); }
};

int backup_column_width(int list_width) {
    return (list_width - LEFT) / COLUMNS;
}

int fill_backup_list(win_rec *list) {
    if (!list) return 0;
    list_reset(list);
    int added = 0, year = 0;
    for (int i = 0; i < backup_row_count && i < BACKUP_ROWS_MAX; i++) {
        if (i == 0 || backup_rows[i].year != year) {
            year = backup_rows[i].year;
            heading_at[added] = 1;
            int h = list_add(list, "Y");
            list_set_data(list, h, year > BACKUP_HEADING_MIN ? year : BACKUP_HEADING_MIN + 1);
            added++;
        }
        heading_at[added] = 0;
        int r = list_add(list, "");
        list_set_data(list, r, i);
        added++;
    }
    return added;
}

// One text in column c of the item.
static void column_text(const char *text, int c, int width, int baseline) {
    draw_text(text, LEFT + c * width, baseline, (int)strlen(text));
}

static void draw_backup_item(const draw_item_rec *di) {
    if (!di->canvas || (int)di->item_id < 0) return;
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    set_clip_r(&r);
    int width = backup_column_width(r.right - r.left + 1);
    int data = (int)di->item_data;
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    set_bk_transparent(1);
    int baseline = r.bottom - 3;
    if (data > BACKUP_HEADING_MIN) {
        fill_rect(r.left, r.top, r.right, r.bottom, COLOR_HEADING);
        set_text_colors(COLOR_TEXT, -2);
        static const char *const titles[COLUMNS] = {"Year", "Posted", "Time", "File size", "From backup"};
        for (int c = 0; c < COLUMNS; c++) column_text(titles[c], c, width, baseline);
    } else if (data >= 0 && data < backup_row_count) {
        const backup_row_rec &b = backup_rows[data];
        fill_rect(r.left, r.top, r.right, r.bottom,
                  (di->state & STATE_SELECTED) ? COLOR_SELECTED : COLOR_PLAIN);
        set_text_colors(COLOR_TEXT, -2);
        char year[12];
        snprintf(year, sizeof year, "%d", b.year);
        column_text(year, 0, width, baseline);
        column_text(b.posted, 1, width, baseline);
        column_text(b.time, 2, width, baseline);
        column_text(b.size, 3, width, baseline);
        char date[DATE_TEXT_SIZE] = "";
        if (b.from_day > 0) date_mdy(b.from_day, date, '/');
        set_text_colors(COLOR_LINK, -2);
        int x = LEFT + 4 * width, w = text_width(date, (int)strlen(date));
        draw_text(date, x, baseline, (int)strlen(date));
        draw_line(x, baseline + 1, x + w, baseline + 1, COLOR_LINK);
        date_left = x, date_right = x + w;
    }
    draw_end_dc(di->canvas, &st);
    dc_release_window(dc);
}

int open_backup_row(int row) {
    if (row < 0 || row >= backup_row_count) return 0;
    server_aside aside;
    web_year = backup_rows[row].year;
    backup_request_day = backup_rows[row].from_day;
    web_transaction(4);
    backup_request_day = 0;
    web_year = 0;
    return !web_failed;
}

// A selection made by a click inside the date's columns opens that backup.
static void backup_selected(win_rec *dlg) {
    win_rec *list = get_item(dlg, IDC_BACKUP_LIST);
    int i = list_get_sel(list);
    if (i < 0) return;
    int data = (int)list_get_data(list, i);
    if (data > BACKUP_HEADING_MIN) return;
    point_rec p = cursor_pos();
    screen_to_client(list, &p);
    if (date_left < 0 || p.x < date_left || p.x > date_right) return;
    if (open_backup_row(data)) end_dialog(dlg, 1);
}

static intptr_t backup_list_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        backup_list_hwnd = dlg;
        list_set_variable_heights(get_item(dlg, IDC_BACKUP_LIST), 1);
        fill_backup_list(get_item(dlg, IDC_BACKUP_LIST));
        return 1;
    case MSG_MEASUREITEM: {
        auto *mi = (measure_item_rec *)lparam;
        int base = line_height() + ITEM_EXTRA;
        if (mi->item_id < sizeof heading_at && heading_at[mi->item_id])
            base += mi->item_id == 0 ? HEADING_TALLER : LATER_HEADING_TALLER;
        mi->height = base;
        return 1;
    }
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id == IDC_BACKUP_LIST) draw_backup_item(di);
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == IDC_BACKUP_LIST && code == LIST_SELCHANGE) {
            backup_selected(dlg);
            return 1;
        }
        if (id == ID_OK || id == ID_CANCEL) {
            end_dialog(dlg, id == ID_OK);
            return 1;
        }
        return 0;
    }
    case MSG_CLOSE:
        end_dialog(dlg, 0);
        return 1;
    case MSG_DESTROY:
        backup_list_hwnd = nullptr;
        return 0;
    }
    return 0;
}

int show_backup_list() {
    {
        server_aside aside;
        backup_row_count = 0;
        web_transaction(12);
    }
    if (web_failed || !backup_row_count) {
        msg_ok("Couldn't access backup list.");
        return 0;
    }
    if (backup_list_hwnd) destroy_window(backup_list_hwnd);
    backup_list_hwnd = create_dialog("BUPICK", main_hwnd, backup_list_proc, 0);
    if (backup_list_hwnd) show_window(backup_list_hwnd, 1);
    return backup_list_hwnd != nullptr;
}
