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
#include "model/view_flags.h"
#include "model/view_presets.h"
#include "schedfile/header.h"
#include "schedfile/writer.h"
#include "schedfile/year_range.h"
#include "panels/infobox.h"
#include "panels/passwords.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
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

// The kinds the combo offers: on block schedules each of call, clinic and
// shift that has a page and used days; none (one entry "schedule") else.
struct publish_entry {
    int kind;
    const char *word;
    int used;
};
static int publish_entries(publish_entry *out) {
    static const publish_entry kinds[] = {
        {PAGE_CALL, "Call", 0}, {PAGE_CLINIC, "Clinics", 0}, {PAGE_SHIFT, "Shifts", 0}};
    int n = 0;
    if (!acad_sched || !page_list) return 0;
    for (const publish_entry &k : kinds) {
        int used = first_page_of_kind(k.kind) ? count_used_days(k.kind) : 0;
        if (used > 0) out[n++] = {k.kind, k.word, used};
    }
    return n;
}

// The kind stays while its page exists. Else on block schedules the single
// entry, or of call and shift the one with more used days (shift on a
// tie), else clinic, else whichever of call and shift has a page; on
// calendar schedules call when it has a page, else shift.
static void choose_publish_kind(const publish_entry *entries, int n) {
    if (first_page_of_kind(publish_kind)) return;
    int kind = first_page_of_kind(PAGE_CALL) ? PAGE_CALL : PAGE_SHIFT;
    if (acad_sched) {
        int call = 0, shift = 0;
        for (int i = 0; i < n; i++) {
            if (entries[i].kind == PAGE_CALL) call = entries[i].used;
            if (entries[i].kind == PAGE_SHIFT) shift = entries[i].used;
        }
        if (n == 1)
            kind = entries[0].kind;
        else if (call && shift)
            kind = call > shift ? PAGE_CALL : PAGE_SHIFT;
        else if (first_page_of_kind(PAGE_CLINIC))
            kind = PAGE_CLINIC;
    }
    publish_kind = (unsigned char)kind;
}

int publish_end_day(win_rec *window, int item, int date_only, int which) {
    (void)date_only;
    page_rec *p = first_page_of_kind(publish_kind);
    int alternate = which || item == IDC_WEB_ALT_DATE;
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

// Shows a control of the dialog or hides it.
static void show_item(win_rec *dlg, int id, int show) {
    win_rec *c = get_item(dlg, id);
    if (c) show_window(c, show ? SHOW_SHOW : SHOW_HIDE);
}

// Writes both publish dates on their buttons.
static void show_publish_dates(win_rec *dlg) {
    publish_end_day(dlg, IDC_WEB_PUBLISH_DATE, 0, 0);
    publish_end_day(dlg, IDC_WEB_ALT_DATE, 0, 1);
}

// Lays out how far to publish: the kind combo, its label, the alternate
// date button or the "+" that sets one up, and the dates. Returns whether
// lines follow an alternate date, to see after the alternate box whether
// this must run again.
static int layout_publish(win_rec *dlg) {
    publish_entry entries[3];
    int n = publish_entries(entries);
    win_rec *combo = get_item(dlg, IDC_WEB_PUBLISH_KIND);
    if (combo) {
        list_reset(combo);
        for (int i = 0; i < n; i++) {
            char t[40];
            snprintf(t, sizeof t, "%s thru", entries[i].word);
            list_set_data(combo, list_add(combo, t), entries[i].kind);
        }
        if (!n) list_add(combo, "schedule");
    }
    int alt = has_alt_publish_lines();
    char label[40] = "Publish";
    if (n <= 1) snprintf(label, sizeof label, "Publish %s thru", n ? entries[0].word : "schedule");
    set_dlg_item_text(dlg, IDC_WEB_PUBLISH_LABEL, label);
    if (!alt) {
        set_item_tip(dlg, IDC_WEB_ALT_SETUP, "Set up an alternate publish date...", nullptr);
        show_item(dlg, IDC_WEB_ALT_SETUP, !acad_sched && n <= 1);
        show_item(dlg, IDC_WEB_ALT_DATE, 0);
    } else {
        show_item(dlg, IDC_WEB_ALT_SETUP, 0);
        show_item(dlg, IDC_WEB_ALT_DATE, 1);
        set_item_tip(dlg, IDC_WEB_ALT_DATE,
                     "Alternate publish date\r\rClick + to choose or see which shifts use the alternate "
                     "date.\rOr hold Ctrl or Alt and click anywhere in the date box.",
                     nullptr);
        set_item_tip(dlg, IDC_WEB_PUBLISH_DATE, "Primary publish date", nullptr);
    }
    show_item(dlg, IDC_WEB_PUBLISH_KIND, n > 1);
    choose_publish_kind(entries, n);
    for (int i = 0; combo && i < n; i++)
        if (entries[i].kind == publish_kind) list_set_sel(combo, i);
    if (combo && !n) list_set_sel(combo, 0);
    show_publish_dates(dlg);
    return alt;
}

// A date button: the date picker from the date shown; the chosen day is the
// last one published, so the page keeps the day after it as its primary
// or alternate date.
static void pick_publish_date(win_rec *dlg, int id) {
    int alternate = id == IDC_WEB_ALT_DATE;
    page_rec *p = first_page_of_kind(publish_kind);
    int day = publish_end_day(nullptr, 0, 0, alternate);
    if (!p || !pick_date(dlg, id, &day, 0, 0, 1)) return;
    if (alternate)
        p->puba = day + 1;
    else
        p->publ = day + 1;
    mark_modified();
    show_publish_dates(dlg);
    // The InfoBox shows the page's publish dates while the cursor is on its headings.
    if (p == cpg && cursor_row == 0) refresh_infobox_all();
}

// "+": the alternate publish date box, with the page-set lock off while it
// runs; the layout changes when lines came to follow an alternate date or
// stopped.
static void run_alt_publish_box(win_rec *dlg) {
    int had = has_alt_publish_lines();
    uint8_t locked = page_sets_locked;
    page_sets_locked = 0;
    run_altpub(dlg);
    page_sets_locked = locked;
    if (has_alt_publish_lines() != had)
        layout_publish(dlg);
    else
        show_publish_dates(dlg);
}

// The alternate date button opens the alternate box with Ctrl or Alt held
// or when pressed by its left edge, where its "+" is.
static int alt_date_wants_box(win_rec *dlg) {
    if (key_modifiers() & (KEY_MOD_CTRL | KEY_MOD_ALT)) return 1;
    win_rec *b = get_item(dlg, IDC_WEB_ALT_DATE);
    point_rec at = cursor_pos();
    return b && screen_to_client(b, &at) && at.x >= 0 && at.x < 20;
}

// The web dialog that run_web_dialog shows, while it runs.
static win_rec *modal_web_dialog;

static intptr_t pub2web_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    switch (msg) {
    case MSG_INITDIALOG:
        web_hwnd = dlg;
        if (dialog_modal) modal_web_dialog = dlg;
        set_dlg_item_text(dlg, IDC_WEB_LOGIN, settings.web_login);
        set_dlg_item_text(dlg, IDC_WEB_EMAIL, settings.contact_email);
        layout_publish(dlg);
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
        if (id == IDC_WEB_PUBLISH_KIND && code == COMBO_CLOSEUP) {
            win_rec *combo = get_item(dlg, id);
            int sel = combo ? list_get_sel(combo) : LIST_NONE;
            int kind = sel == LIST_NONE ? 0 : (int)list_get_data(combo, sel);
            if (kind) publish_kind = (unsigned char)kind;
            show_publish_dates(dlg);
            return 1;
        }
        if (id == IDC_WEB_ALT_DATE && alt_date_wants_box(dlg)) {
            run_alt_publish_box(dlg);
            return 1;
        }
        if (id == IDC_WEB_PUBLISH_DATE || id == IDC_WEB_ALT_DATE) {
            pick_publish_date(dlg, id);
            return 1;
        }
        if (id == IDC_WEB_ALT_SETUP) {
            run_alt_publish_box(dlg);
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
    // The dialog is gone; a status window that an operation opened in its
    // place stays the web window, so that its Done and its close end it.
    if (web_hwnd == modal_web_dialog) web_hwnd = nullptr;
    modal_web_dialog = nullptr;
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
