// The web windows: the status windows "PUBSENT" and "PUBSENT2" that show a
// transfer's progress, the error box "SOCKERR", the web dialog "PUB2WEB",
// the administrator-password prompt, and the switch to web-client mode.
//
// At most one web window is open (`web_hwnd`). A status window opens
// hidden; timer 46 shows it only when the transfer takes longer than its
// delay, so a quick exchange never flashes a window. Its Cancel ends the
// running transfer. The password fields are masked and never logged.
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/undo.h"
#include "schedfile/header.h"
#include "schedfile/year_range.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/date_picker.h"
#include "shell/dialog_helpers.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "shell/timers.h"
#include "web/browser_seam.h"
#include "web/checkout_guard.h"
#include "web/client_state.h"
#include "web/hosts.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/transport.h"

win_rec *web_hwnd;
unsigned char status_open;

// ---- Status windows ----------------------------------------------------------

static intptr_t status_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    switch (msg) {
    case MSG_INITDIALOG:
        web_hwnd = dlg;
        set_dlg_item_text(dlg, IDC_STATUS_LINE1, "Connecting to kavri server...");
        status_open = 1;
        return 1;
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xFFFF);
        if (id == IDC_WEB_VIEW || id == ID_OK) {
            web_transaction(2);
        } else if (id == IDC_WEB_CANCEL || id == ID_CANCEL) {
            // Cancel ends a running transfer; afterwards it closes the window.
            if (web_busy)
                sock_err(SOCKERR_CANCEL, nullptr);
            else
                close_status();
        } else if (id == IDC_WEB_ADMIN) {
            web_transaction(1);
        }
        return 1;
    }
    case MSG_CLOSE:
        close_status();
        return 1;
    }
    return 0;
}

// Opens a status window hidden (small: "PUBSENT2"); the window.
win_rec *open_status_window(int small) {
    close_status();
    win_rec *w = create_dialog(small ? "PUBSENT2" : "PUBSENT", main_hwnd, status_proc, 0);
    if (w) show_window(w, SHOW_HIDE);
    return w;
}

void close_status() {
    win_rec *w = web_hwnd;
    web_hwnd = nullptr;
    status_open = 0;
    if (w && is_window(w)) destroy_window(w);
}

void show_web_status() {
    timer_kill(main_hwnd, TIMER_WEB_STATUS);
    if (web_hwnd && is_window(web_hwnd)) show_window(web_hwnd, SHOW_SHOW);
}

// ---- The error box -------------------------------------------------------------

static intptr_t sockerr_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    if (msg == MSG_INITDIALOG) {
        set_dlg_item_text(dlg, 1358, web_msg ? web_msg : "");
        return 1;
    }
    if (msg == MSG_COMMAND) {
        int id = (int)(wparam & 0xFFFF);
        if (id == IDC_SOCKERR_HELP) {
            web_help_page(79);
        } else if (id == IDC_SOCKERR_PROXY) {
            end_dialog(dlg, id);
            if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_PREFERENCES, 8);
        } else if (id == IDC_SOCKERR_OK || id == ID_OK || id == ID_CANCEL) {
            end_dialog(dlg, id);
        }
        return 1;
    }
    return 0;
}

void show_sock_error() {
    // A refusal in the service's own words, or a download too large, is no
    // communication error: the connection worked.
    if (web_err && web_err != SOCKERR_SERVER && web_err != SOCKERR_TOO_BIG) {
        dialog_box("SOCKERR", main_hwnd, sockerr_proc, 0);
    } else if (web_msg && web_msg[0]) {
        msg_ok(web_msg);
    }
}

// ---- The web dialog --------------------------------------------------------------

// Trims blanks at both ends of a text in place.
static void trim_text(char *t) {
    char *s = t;
    while (*s == ' ') s++;
    int n = (int)strlen(s);
    while (n > 0 && s[n - 1] == ' ') n--;
    memmove(t, s, (size_t)n);
    t[n] = 0;
}

void reset_web_communication() {
    // A check-out held is released first, while the service is still known.
    if (chko_str[0]) clr_chkout(0);
    settings.web_sid[0] = 0;
    no_checkout = 0;
    set_custom_server("");
    clear_redirect();
    settings.proxy_text[0] = 0;
    chko_str[0] = 0;
}

unsigned char publish_kind = PAGE_CALL;

static page_rec *first_page_of_kind(int kind) {
    for (obj_rec *r = page_list; r; r = r->next)
        if (r->kind_field == kind) return (page_rec *)r;
    return nullptr;
}

// The kind stays while its page exists; else the first of call, shift and
// clinic that the schedule has.
static void choose_publish_kind() {
    if (first_page_of_kind(publish_kind)) return;
    for (int kind : {PAGE_CALL, PAGE_SHIFT, PAGE_CLINIC})
        if (first_page_of_kind(kind)) {
            publish_kind = (unsigned char)kind;
            return;
        }
}

int publish_end_day(win_rec *window, int item, int date_only, int which) {
    (void)date_only;
    page_rec *p = first_page_of_kind(publish_kind);
    int alternate = which || item == IDC_WEB_PUBLISH_DATE + 1;
    int stored = !p ? 0 : alternate && p->puba ? p->puba : p->publ;
    int day = stored - 1;
    if (!stored && acad_sched) {
        day = 0;
        for (obj_rec *r = page_list; r; r = r->next) {
            const page_rec *b = (const page_rec *)r;
            if (r->kind_field == PAGE_BLOCK && b->jd + b->ndays - 1 > day) day = b->jd + b->ndays - 1;
        }
    } else if (!stored) {
        day = day_number(31, 1, last_year + 1);
    }
    if (window && item) {
        static const char *const months[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
        date_rec d{};
        day_to_date(day, &d);
        char text[40];
        snprintf(text, sizeof text, "%s %d, %d", months[(d.month + 11) % 12], d.day, day_year(day));
        set_dlg_item_text(window, item, text);
    }
    return day;
}

int web_year_index(int year) {
    size_error = 0;
    web_transaction(7);
    if (size_error || web_failed) return -1;
    int first = kavri_year_range[0], last = kavri_year_range[1];
    return first && year >= first && year <= last ? year - first + 1 : 0;
}

void ask_home_url() {
    char url[321];
    snprintf(url, sizeof url, "%s", sch_hdr.hurl ? sch_hdr.hurl : "");
    for (;;) {
        prompt_dialog("HOMEURL", "Link to your own web page in kavri schedules", url, (int)sizeof url,
                      PROMPT_TEXT);
        if (cancelled) return;
        trim_text(url);
        if (!url[0] || !strncmp(url, "http", 4)) break;
        msg_ok("The URL must be a full path to a web page, beginning with 'http://'.");
    }
    str_set(url, &sch_hdr.hurl);
    mark_modified();
}

static int dialog_modal;

static intptr_t pub2web_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    switch (msg) {
    case MSG_INITDIALOG:
        web_hwnd = dlg;
        set_dlg_item_text(dlg, IDC_WEB_LOGIN, settings.web_login);
        set_dlg_item_text(dlg, IDC_WEB_EMAIL, settings.contact_email);
        choose_publish_kind();
        publish_end_day(dlg, IDC_WEB_PUBLISH_DATE, 0, 0);
        set_item_tip(dlg, IDC_WEB_HOME_URL, "URL for kavri toolbar - to\rlink to your own web page", nullptr);
        if (web_cmd) post_message(dlg, MSG_COMMAND, (uintptr_t)web_cmd, 0);
        return 1;
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)((wparam >> 16) & 0xFFFF);
        static const struct {
            int id, op;
        } ops[] = {{1000, 5},  {1001, 6},         {1002, 7},         {1003, 8},  {1004, 9},
                   {1006, 13}, {IDC_WEB_OPEN, 4}, {IDC_WEB_SAVE, 3}, {ID_OK, 3}, {IDC_WEB_ADMIN, 1}};
        for (auto &o : ops)
            if (o.id == id) {
                web_transaction(o.op);
                if (id >= 1000 && id <= 1006 && dialog_modal && web_hwnd == nullptr) end_dialog(dlg, 0);
                return 1;
            }
        if (id == IDC_WEB_EMAIL && code == EDIT_KILLFOCUS) {
            char t[100];
            get_dlg_item_text(dlg, IDC_WEB_EMAIL, t, sizeof t);
            trim_text(t);
            snprintf(settings.contact_email, sizeof settings.contact_email, "%s", t);
            return 1;
        }
        if (id == IDC_WEB_HOME_URL) {
            ask_home_url();
            return 1;
        }
        if (id == IDC_WEB_PUBLISH_DATE) {
            // The chosen day is the last one published: the page keeps the day after it.
            page_rec *p = first_page_of_kind(publish_kind);
            int day = publish_end_day(nullptr, 0, 0, 0);
            if (p && pick_date(dlg, id, &day, 0, 0, 1)) {
                p->publ = day + 1;
                mark_modified();
                publish_end_day(dlg, id, 0, 0);
            }
            return 1;
        }
        if (id == IDC_WEB_ONLINE) {
            int mods = key_modifiers();
            if ((mods & KEY_MOD_CTRL) && (mods & (KEY_MOD_SHIFT | KEY_MOD_ALT))) {
                reset_web_communication();
                msg_ok("Reset kavri communication system.");
            } else if (main_hwnd) {
                post_message(main_hwnd, MSG_COMMAND, CMD_PREFERENCES, 11);
            }
            return 1;
        }
        if (id == IDC_WEB_CANCEL || id == ID_CANCEL) {
            if (web_hwnd == dlg) web_hwnd = nullptr;
            if (dialog_modal)
                end_dialog(dlg, 0);
            else
                destroy_window(dlg);
        }
        return 1;
    }
    }
    return 0;
}

void run_web_dialog() {
    dialog_modal = 1;
    dialog_box("PUB2WEB", main_hwnd, pub2web_proc, 0);
    dialog_modal = 0;
    if (web_hwnd) web_hwnd = nullptr;
    cancelled = web_cmd == 0;
    web_cmd = 0;
}

win_rec *open_web_dialog() {
    if (web_hwnd) return web_hwnd;
    dialog_modal = 0;
    return create_dialog("PUB2WEB", main_hwnd, pub2web_proc, 0);
}

// ---- The password and web-client mode ----------------------------------------------

int ask_admin_password(char *buf, int size) {
    buf[0] = 0;
    prompt_dialog("GETPWD", "Please enter your administrator password:", buf,
                  size < WEB_PWD_MAX + 1 ? size : WEB_PWD_MAX + 1, PROMPT_TEXT);
    if (cancelled) buf[0] = 0;
    return buf[0] != 0;
}

int ask_proxy_login(char *user, int user_size, char *pwd, int pwd_size) {
    prompt_dialog("GETSTR", "Your proxy server requires a user name and password.\rProxy user name:", user,
                  user_size, PROMPT_TEXT);
    if (cancelled || !user[0]) return 0;
    pwd[0] = 0;
    prompt_dialog("GETPWD", "Proxy password:", pwd, pwd_size, PROMPT_TEXT);
    if (cancelled) mem_zero(pwd, pwd_size);
    return pwd[0] != 0;
}

int turn_on_web_client(int tries, int pack_ids) {
    (void)pack_ids;
    settings.web_client_mode = 7;
    web_transaction(7);
    for (int n = 0; web_failed && n < 5; n++) {
        show_sock_error();
        // Only a refused password is worth asking for again.
        if (!web_msg || strncmp(web_msg, "Invalid admin", 13)) break;
        char pwd[WEB_PWD_MAX + 1];
        if (!admin_password_prompt || !admin_password_prompt(pwd, sizeof pwd) || !pwd[0]) break;
        snprintf(settings.web_login, sizeof settings.web_login, "%s", pwd);
        mem_zero(pwd, sizeof pwd);
        web_transaction(7);
    }
    if (web_failed) {
        settings.web_client_mode = 0;
        msg_ok("I wasn't able to run as a web-client. Sorry.");
        return 0;
    }
    web_transaction(3);
    check_out_schedule(tries, 0);
    settings.web_client_mode = web_failed ? 0 : 1;
    return !web_failed;
}

int check_out_schedule(int tries, int arg) {
    (void)tries;
    if (arg < 0) web_year = -arg; // the one-shot year of the check-out
    swap_count = 0;
    chko_busy = 1;
    web_transaction(7);
    int ok = !web_failed;
    if (!ok) {
        msg_ok("Couldn't check schedule out from Kavri.");
    } else if (service_year_count > 0 || kavri_year_range[0]) {
        // The service holds the schedule: it is opened from there and checked out.
        chko_str[0] = 0;
        web_transaction(pending_checked == 2 ? 6 : 4);
        ok = !web_failed;
    }
    swap_count = 0, pending_checked = 0, chko_busy = 0;
    return ok;
}
