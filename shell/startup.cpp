// Program entry and start-up: the window classes, the main window at its
// saved place, the first schedule, the "STARTUP" welcome, the message loop,
// and what follows the loop.
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/date_order.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/start_page.h"
#include "model/text.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "platform/clipboard.h"
#include "platform/file_facts.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/resource.h"
#include "platform/system.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "schedfile/reader.h"
#include "shell/browser.h"
#include "shell/cmdline.h"
#include "shell/commands_file.h"
#include "shell/dispatch.h"
#include "shell/hover_tips.h"
#include "shell/keyboard_hook.h"
#include "shell/mainwin.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "shell/shutdown.h"
#include "shell/config.h"
#include "schedfile/open.h"
#include "web/checkout_guard.h"
#include "web/hosted.h"
#include "shell/status_line.h"
#include "shell/terminal.h"
#include "shell/timers.h"
#include "shell/toolbox_mgr.h"
#include "shell/view_layout.h"
#include "views/draw.h"
#include "schedfile/clipboard.h"
#include "views/export.h"
#include "views/menu_items.h"
#include "views/print.h"
#include "views/redraw.h"
#include "schedfile/save.h"
#include "shell/startup_support.h"
#include "web/operations.h"
#include "web/retrieve.h"

accel_rec *accel_table;
accel_rec *block_accel, *call_accel;
menu_rec *block_menu, *call_menu, *cur_menu;
int rsnative_fmt;
unsigned char shell_flags;
int busy_depth;
unsigned char min_start;
unsigned char setup_pending;
win_rec *startup_hwnd;
unsigned char startup_loop_on, startup_guard, startup_shown;
unsigned char no_recent;
char login_prefix[24];

static uintptr_t last_wparam; // the quit message's code

static const char MAIN_TITLE[] = "Tarvex Scheduler";

int register_classes() {
    static unsigned char registered;
    if (registered) return 1;
    if (!register_class("rswc", main_wnd_proc, CLASS_DBLCLKS, "RSMENU")) return 0;
    registered = 1;
    register_class("simp", main_wnd_proc, 0, nullptr);
    rsnative_fmt = clip_register_format("rsNative");
    return 1;
}

void set_document_menu() {
    // With no schedule open the class menu "RSMENU" stays.
    if (!main_hwnd || !page_list) return;
    menu_rec *want = acad_sched ? block_menu : call_menu;
    accel_table = acad_sched ? block_accel : call_accel;
    if (want && want != cur_menu) {
        set_menu(main_hwnd, want);
        cur_menu = want;
    }
}

// The saved rectangle when its corner and its centre lie on a monitor, else
// 10, 10 and three quarters of the desktop. The centre is taken in 64 bits:
// a saved rectangle may hold any numbers.
static void start_place(rect_rec *r) {
    const int32_t *s = settings.main_rect;
    point_rec corner = {s[0], s[1]};
    point_rec centre = {(int)(((int64_t)s[0] + s[2]) / 2), (int)(((int64_t)s[1] + s[3]) / 2)};
    int set = s[2] > s[0] && s[3] > s[1];
    if (set && point_on_monitor(corner) && point_on_monitor(centre)) {
        *r = {s[0], s[1], s[2], s[3]};
        return;
    }
    rect_rec desk;
    desktop_rect(&desk);
    *r = {10, 10, (int)((desk.right - desk.left) * 0.75), (int)((desk.bottom - desk.top) * 0.75)};
}

// The work area of the monitor under (x, y), else the primary one's.
static int monitor_work_area(int32_t x, int32_t y, rect_rec *area) {
    point_rec p = {x, y};
    return point_on_monitor(p) ? work_area_at(p, area) : work_area(area);
}

int create_main_window(int show_cmd) {
    min_start = show_cmd == SHOW_MINNOACTIVE;
    block_accel = load_accelerators("RSACC");
    call_accel = load_accelerators("GPACC");
    accel_table = block_accel;
    settings = settings_defaults;
    read_rs_inn();
    apply_start_rules();
    // A damaged rs.inn costs its layout, not the start: every box would
    // otherwise take a size or a place it was never given on this screen.
    settings_hold_ranges(&settings);
    settings_hold_to_screen(&settings, monitor_work_area);

    rect_rec r;
    start_place(&r);
    uint32_t style = STYLE_OVERLAPPEDWINDOW | STYLE_CLIPCHILDREN;
    if (getenv("CAMEYO_VIRTUALAPP")) settings.show_state = 2;
    if (getenv("CAMEYO_VIRTUALAPP") && getenv("WINEHOMEDIR")) {
        term_printf("Init linux w/ non full scrn.\n");
        settings.show_state = 0;
    } else if (settings.show_state == 2) {
        style |= STYLE_MAXIMIZE;
        if (!min_start) show_cmd = SHOW_MAXIMIZED;
    }
    main_hwnd = create_window(0, "rswc", MAIN_TITLE, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              nullptr, 0, nullptr);
    if (!main_hwnd) return 0;
    if (dbgf) open_terminal(main_hwnd);
    block_menu = cur_menu = get_menu(main_hwnd);
    call_menu = load_menu("GPMENU");
    const char *dbg = getenv("DBG");
    if (dbg && dbg[0] == '9') plat_setenv("DBG", "");

    draw_begin(nullptr);
    if (min_start) {
        min_start = 0;
        send_message(main_hwnd, MSG_SIZE, settings.show_state, 0);
        min_start = 1;
    }
    show_window(main_hwnd, show_cmd);
    update_client_size(); // its first size came before main_hwnd was known
    draw_end();
    start_after_window();
    return 1;
}

// The schedule start-up opens: a command-line file, else the last one
// unless the open dialog is asked for at start.
static const char *first_schedule_path(int retrieved) {
    if (cmd_file_count > 0) return cmd_files[0];
    if ((retrieved || !settings.open_dlg_at_start) && settings.last_path[0]) return settings.last_path;
    return nullptr;
}

int editing_checkout_copy() {
    return doc_fn && is_checkout_file(doc_fn) && !shell_flags && !startup_shown;
}

// The year of a check-out file's name ("checkout_26" is 2026) when it lies 1
// to 3 years from this one, else the schedule's year.
static int checkout_name_year() {
    const char *at = doc_fn ? strstr(doc_fn, "checkout_") : nullptr;
    if (at && at[9] >= '0' && at[9] <= '9') {
        int y = atoi(at + 9);
        if (y < 1000) y += 2000;
        int gap = y > today_year ? y - today_year : today_year - y;
        if (gap >= 1 && gap <= 3) return y;
    }
    return sched_year ? sched_year : today_year;
}

// The schedule opened at start is the service's: check it out again, so
// that the copy on screen is the service's newest and held for this user.
static void check_out_at_start() {
    from_kavri = 1;
    check_out_schedule(0, -checkout_name_year());
    redraw_all_cells();
    if (!page_list) startup_dialog_loop();
}

void start_after_window() {
    set_day_month_order();
    // Owner-drawn menu items start their texts past the menus' check column.
    menu_check_w = menu_check_width();
    create_scrollbars();
    year_setup(30999);
    install_keyboard_hook();

    int retrieved = 0;
    if (settings.dbg_force & 2) {
        // The support retrieval: the account named on the Clipboard.
        support_session = 1, support_mode = 7;
        retrieved = support_retrieval(settings.last_path, (int)sizeof settings.last_path);
        // The files named on the command line give way only to a found copy.
        if (retrieved) cmd_file_count = 0;
    }
    if (retrieved) {
        // The retrieved copy is open already.
    } else if (ofa_account[0]) {
        // The hosted edition's schedule lives at the service: the account is
        // the login, and the check-out below opens the schedule.
        snprintf(settings.web_login, sizeof settings.web_login, "%.*s", (int)sizeof settings.web_login - 1,
                 ofa_account);
        str_set("checkout_", &doc_fn);
    } else if (!cpg) {
        quiet_load++;
        repaint_on = 0;
        const char *path = first_schedule_path(retrieved);
        if (path) {
            if (is_checkout_file(path))
                file_set_title(path);
            else
                file_open_schedule(path);
        }
        repaint_on = 1;
        quiet_load--;
    }
    support_mode = 0;
    if (!ofa_account[0] && (!page_list || !cpg)) startup_dialog_loop();

    set_document_menu();
    update_window(main_hwnd);
    view_layout(0);
    if (doc_fn && (ofa_account[0] || editing_checkout_copy())) check_out_at_start();
    if (page_list) select_start_page(0);
    if (!file_doc_name()) file_set_title(nullptr);
    if (cpg) reopen_tool_boxes();
    invalidate_rect(main_hwnd, nullptr, 0);
    set_focus(main_hwnd);
    guard_shutdown = shutdown_app;
    leave_schedule_hook = release_on_leave;
    capacity_net = net_install;
    start_host_timers();
}

#include "platform/dialog.h"

// Runs the welcome's choice after the dialog has ended.
static void startup_action(int id) {
    switch (id) {
    case 103:
        file_new_cmd();
        break;
    case 102:
        file_open_schedule(settings.last_path);
        break;
    case 101:
        file_open_cmd(nullptr);
        break;
    case 40054:
        do_command(40054, 0);
        break;
    case 1408:
        open_service_page("Contact.shtml");
        break;
    case 40096:
        open_service_page("Help.shtml");
        break;
    case 1238:
        post_message(main_hwnd, MSG_COMMAND, 102, 0);
        break;
    }
}

int last_schedule_offered() {
    if (!settings.last_path[0]) return 0;
    // As every open does, only a regular file is read: opening a pipe left at
    // the path would wait for a writer and hold the start.
    if (plat_path_kind(settings.last_path) != PATH_FILE) return 0;
    FILE *f = fopen(settings.last_path, "rb");
    if (!f) return 0;
    fclose(f);
    return 1;
}

static unsigned char open_posted; // the open dialog was asked for once at start

static intptr_t startup_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG: {
        startup_hwnd = dlg;
        int offered = last_schedule_offered();
        enable_dlg_item(dlg, 102, offered);
        if (offered) {
            char path[sizeof settings.last_path];
            snprintf(path, sizeof path, "%s", settings.last_path);
            path_shorten(path, 60);
            char text[sizeof path + 8];
            snprintf(text, sizeof text, "Open  %s", path);
            set_dlg_item_text(dlg, 102, text);
            set_focus(get_item(dlg, 102));
        }
        if (settings.open_dlg_at_start && !page_list && !open_posted) {
            open_posted = 1;
            post_message(dlg, MSG_COMMAND, 101, 0);
        }
        return !offered;
    }
    case MSG_COMMAND:
        end_dialog(dlg, (intptr_t)(wparam & 0xFFFF));
        startup_hwnd = nullptr;
        return 1;
    case MSG_CLOSE:
        end_dialog(dlg, ID_CANCEL);
        startup_hwnd = nullptr;
        return 1;
    }
    return 0;
}

static intptr_t run_startup_dialog() {
    return dialog_box("STARTUP", main_hwnd, startup_proc, 0);
}
intptr_t (*startup_dialog_run)() = run_startup_dialog;

void startup_dialog_loop() {
    if (startup_guard) return;
    startup_loop_on = 1;
    startup_guard = 1;
    wait_key_release(VKEY_RETURN);
    while (!cpg && !setup_pending && !shell_flags) {
        if (!startup_dialog_run) break; // a test took the welcome away
        startup_shown = 1;
        intptr_t r = startup_dialog_run();
        cancelled = 0;
        if (r < 0) break; // the welcome cannot be shown
        if (r == ID_CANCEL) {
            // Closing the welcome with nothing open ends the program.
            startup_loop_on = 0;
            if (!cpg) post_message(main_hwnd, MSG_COMMAND, 102, 0);
            break;
        }
        update_window(main_hwnd);
        busy_depth++;
        wait_key_release(VKEY_RETURN);
        startup_action((int)r);
        cancelled = 0;
        busy_depth--;
        if (shell_flags || r == 1238) break;
    }
    startup_loop_on = 0;
    startup_guard = 0;
}

void app_handle_message(const msg_rec *m) {
    if (m->window == main_hwnd && accel_table && translate_accelerator(main_hwnd, accel_table, m)) return;
    translate_message(m);
    dispatch_message(m);
}

int app_message_loop() {
    if (shell_flags & SHELL_LEAVE_LOOP) return 0;
    msg_rec m;
    while (get_message(&m, nullptr, 0, 0)) {
        app_handle_message(&m);
        if (shell_flags & SHELL_LEAVE_LOOP) break;
    }
    last_wparam = m.wparam;
    return (int)last_wparam;
}

// ---- A long read ----

int load_note_after_ms = 400;

static struct {
    int reading;       // a read that called in is under way
    uint32_t start;    // its tick at the first call
    int noted;         // the caption says so
    char caption[300]; // the caption to put back
} long_read;

void load_note(int lines, int done) {
    if (!main_hwnd) return;
    if (done) {
        if (long_read.noted) {
            set_window_text(main_hwnd, long_read.caption);
            wait_cursor(0);
            plat_paint_step();
        }
        long_read.reading = long_read.noted = 0;
        return;
    }
    if (!long_read.reading) {
        long_read.reading = 1;
        long_read.start = plat_tick_count();
    }
    if (!long_read.noted) {
        if ((int)(plat_tick_count() - long_read.start) < load_note_after_ms) return;
        get_window_text(main_hwnd, long_read.caption, sizeof long_read.caption);
        long_read.noted = 1;
        wait_cursor(1);
    }
    char text[120];
    snprintf(text, sizeof text, "%s - Reading the schedule, please wait... (%d lines)", MAIN_TITLE, lines);
    set_window_text(main_hwnd, text);
    plat_paint_step();
}

int app_start(const char *cmdline, int show_cmd) {
    // Nothing an earlier run in this process left waiting (its quit, its
    // posted commands) reaches this one.
    purge_messages(nullptr, 0, 0);
    msg_rec left;
    while (peek_message(&left, nullptr, MSG_QUIT, MSG_QUIT, PEEK_REMOVE)) {
    }
    shutdown_reset();
    shell_flags = 0;
    load_progress_hook = load_note;
    view_text_export = export_view_file;
    view_picture_export = copy_page_picture;
    busy_depth++;
    check_parms(cmdline ? cmdline : "");
    if (getenv("DBG")) open_dbgf();
    int ok = register_classes() && create_main_window(show_cmd);
    busy_depth--;
    min_start = 0;
    return ok;
}

void app_finish() {
    file_release_at_exit();
    shell_flags |= SHELL_FINAL_PASS | SHELL_SESSION_END;
    busy_depth++;
    shutdown_app(0);
    busy_depth--;
    settings.dbg_force = 0;
    set_debug_mode();
    if (main_hwnd) tip_hide();
    if (main_hwnd) destroy_window(main_hwnd);
    main_hwnd = nullptr;
    // The tool boxes the main window owned went with it.
    for (tool_box_rec &b : tool_boxes)
        if (b.window) *b.window = nullptr;
    // The window's timers went with it: nothing of this run's status line
    // or deferred actions waits for the next start.
    status_line_reset();
    tracked_timer = tracked_period = held_timer = 0;
    // The menu bar of the other schedule kind was never set on the window.
    if (call_menu && call_menu != cur_menu) destroy_menu(call_menu);
    if (block_menu && block_menu != cur_menu) destroy_menu(block_menu);
    block_menu = call_menu = cur_menu = nullptr;
    menus_forget();
    destroy_accelerators(block_accel);
    destroy_accelerators(call_accel);
    block_accel = call_accel = accel_table = nullptr;
    purge_messages(nullptr, 0, 0);
}

void set_debug_mode() {
    if (settings.dbg_force & 3) {
        plat_setenv("DBG", "1");
        if (main_hwnd && !term_hwnd) open_terminal(main_hwnd);
        if (!dbgf) open_dbgf();
        return;
    }
    // The log stays in its file: it can hold logins, paths and service
    // replies, so it never goes to the user's Clipboard.
    plat_setenv("DBG", "");
    close_terminal();
    terminal_clear();
    close_dbgf();
}

int win_main(const char *cmdline, int show_cmd) {
    if (!app_start(cmdline, show_cmd)) return 0;
    int code = app_message_loop();
    app_finish();
    return code;
}
