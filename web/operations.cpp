// The web operations and their dispatcher.
//
// Every operation first checks the administrator's password with the
// service (the "Lo=" of its query), then runs its own transfer or routine.
// A login value is escaped inside its query, so that no "&" or "=" of a
// password can add a field to it. The installer is never downloaded (the
// program is updated outside it); operation 9 ends with a failure that says so.
#include "model/checkout_user.h"
#include "web/operations.h"
#include "web/checkout_guard.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/scramble.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "platform/system.h"
#include "platform/window.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "web/browser_seam.h"
#include "web/client_state.h"
#include "web/hosted.h"
#include "web/hosts.h"
#include "web/publish.h"
#include "web/reply_packet.h"
#include "web/retrieve.h"
#include "web/transport.h"

unsigned char web_failed;
unsigned char pending_checked;
unsigned char republish;
char last_login[24];
int web_year;
int link_report = 31;
int link_group;
int (*admin_password_prompt)(char *buf, int size) = ask_admin_password;

// ---- Queries -----------------------------------------------------------------

// The login as a query value.
static std::string login_value() {
    char v[80];
    query_escape(settings.web_login, v, sizeof v);
    return v;
}

// The login's first word, as the viewing login of the reports.
static std::string viewing_login() {
    char word[32];
    snprintf(word, sizeof word, "%s", settings.web_login);
    char *blank = strchr(word, ' ');
    if (blank) *blank = 0;
    int n = (int)strlen(word);
    if (n >= 2 && word[n - 2] == ' ' && word[n - 1] == '.') word[n - 2] = 0;
    char v[80];
    query_escape(word, v, sizeof v);
    return v;
}

// The year the base query names: the asked one; today's when a calendar
// schedule begins before this year and reaches into it; else the
// schedule's.
static int query_year() {
    if (web_year) return web_year;
    if (!acad_sched && sched_year < today_year && sched_last_jd >= today_jd && sched_year) return today_year;
    return sched_year;
}

int calendar_years() {
    int first = sched_year, last = sched_year;
    if (sched_last_jd > 0) last = day_year(sched_last_jd);
    int n = last - first + 1;
    return n < 1 ? 1 : n;
}

std::string web_base_query(int msgo) {
    char q[400];
    snprintf(q, sizeof q, "Msgo=%d&Lo=%s%s&Syr=%d", msgo, "", login_value().c_str(), query_year());
    std::string s = q;
    char user[120] = "";
    if (hosted_app) {
        // The hosting platform's load rides along with every request.
        if (capacity_tag_text[0]) {
            char v[3 * sizeof capacity_tag_text];
            query_escape(capacity_tag_text, v, sizeof v);
            s += std::string("&cCamu=") + v;
        }
    } else if (get_checkout_user(user, sizeof user, query_year())) {
        char v[200];
        query_escape(user, v, sizeof v);
        s += std::string("&From=") + v;
    }
    return s;
}

// The last sync time the service gave (kept in the file as OLET), sent
// back so that it sends only the online edits made since.
static void add_sync_time(std::string &s) {
    if (sch_hdr.olet) s += ":SyncTm:" + std::to_string(sch_hdr.olet);
}

// The query of an operation's first transfer and its caption.
static std::string op_query(int op, const char **caption) {
    *caption = "Checking password";
    char q[400];
    switch (op) {
    case 10:
        snprintf(q, sizeof q, "Lo=%s&Rpt=%d", viewing_login().c_str(), link_report);
        web_cmd = 10;
        return q;
    case 11: {
        if (link_group)
            snprintf(q, sizeof q, "Lo=%s&Rpt=34.%d", viewing_login().c_str(), link_group);
        else
            snprintf(q, sizeof q, "Lo=%s&Rpt=34", viewing_login().c_str());
        std::string s = q;
        if (acad_sched) s += "&Syr=" + std::to_string(sched_year);
        web_cmd = 11;
        return s;
    }
    case 16: {
        snprintf(q, sizeof q, "Lo=%s&Rpt=%d", viewing_login().c_str(), 38);
        std::string s = q;
        if (acad_sched) s += "&Syr=" + std::to_string(sched_year);
        web_cmd = 16;
        return s;
    }
    case 17:
        snprintf(q, sizeof q, "Lo=%s&Rpt=706-&Syr=%d&Enote=All", viewing_login().c_str(), sched_year - 1);
        web_cmd = 17;
        return q;
    case 8:
        if (get_requests_state) {
            plat_tm t = {};
            clock_local_time(clock_now(), &t);
            int all = get_requests_state < 0 || (key_modifiers() & KEY_MOD_CTRL);
            snprintf(q, sizeof q, "Lo=%s%s&Admin=0&Page=Getin&Enote=FrTarvex-%d.%d:%d:%d.Mark%d%s", "",
                     login_value().c_str(), today_jd, t.hour, t.minute, t.second, sch_hdr.mark,
                     all ? "&MPrqall=1" : "");
            std::string s = q;
            if (acad_sched) s += "&Syr=" + std::to_string(sched_year);
            add_sync_time(s);
            *caption = "Retrieving requests";
            return s;
        }
        break;
    default:
        break;
    }
    std::string s = web_base_query(op == 8 ? 6 : 2);
    if (op == 12) s += "&Gets=abuli", web_cmd = 12;
    if (op == 13) {
        snprintf(q, sizeof q, "&Gets=h.%d.%d.%c", calendar_years(), zone_hours_west(),
                 acad_sched ? 'a' : 'c');
        s += q;
        *caption = "Retrieving holidays...";
        web_cmd = 13;
    }
    if (op == 3 && calendar_years() >= 2) {
        snprintf(q, sizeof q, ":%d.%d", calendar_years(), sched_year);
        s += q;
    }
    // The service's mark of the swaps this copy has seen.
    if (op == 3 && sch_hdr.olsw[0] && sch_hdr.swmk) s += "&Swmk=" + std::to_string(sch_hdr.swmk);
    if (op == 3 || op == 8) add_sync_time(s);
    if (op == 8) *caption = swap_count ? "Retrieving swaps" : "Checking for online swaps";
    return s;
}

// ---- Operations without a transfer -------------------------------------------

// The service URL of the browser operations.
static std::string service_url(int op) {
    std::string url;
    if (custom_server && custom_server[0]) {
        url = custom_server;
    } else {
        url = std::string("http") + (ssle_level || op == 1 ? "s" : "") + "://" + service_host();
    }
    url += is_service_form_host(url.c_str()) ? "/cgi-bin/qvd" : "/cgi-bin/qvd.exe";
    return url;
}

// Operation 2: the schedule online, with the viewing login scrambled.
static void view_online() {
    std::string login;
    for (const char *p = settings.web_login; *p && *p != ' '; p++) login += *p == ' ' ? '+' : *p;
    char v[64 + SCRAMBLE_ROOM];
    snprintf(v, sizeof v, "%s", login.c_str());
    value_scramble(v);
    char esc[200];
    query_escape(v, esc, sizeof esc);
    web_browser_launch((service_url(2) + "?Lo=" + esc).c_str());
    close_status();
}

// Operation 1: the administrator's page, after a save; the schedule's path
// goes on the Clipboard for the page's upload field.
static void admin_login() {
    publish_count++;
    if (!tutorial_playing && doc_fn && doc_fn[0]) {
        cancelled = 0;
        save_schedule(0, nullptr);
        if (cancelled) return;
    }
    std::string url = service_url(1) + "?";
    if (settings.web_sid[0]) url += std::string("Sid=") + settings.web_sid + "&";
    url += "Lo=" + login_value() + "&Ufn=";
    for (const char *p = doc_fn ? doc_fn : ""; *p; p++) {
        char c = *p;
        if (c == ' ')
            url += '+';
        else if (strchr("?&+#%", c)) {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02x", (unsigned char)c);
            url += hex;
        } else
            url += c;
    }
    if (doc_fn && doc_fn[0]) text_to_clipboard(doc_fn);
    web_browser_launch(url.c_str()); // the URL carries the login: never logged
    close_status();
}

// ---- The dispatcher ------------------------------------------------------------

int web_transaction(int op) {
    if (web_busy) {
        queue_web_op(op);
        return 0;
    }
    web_failed = 0;
    // The login of the open web dialog's field, at most 22 characters, trimmed.
    if (web_hwnd && get_item(web_hwnd, IDC_WEB_LOGIN)) {
        char t[WEB_LOGIN_MAX + 1];
        get_window_text(get_item(web_hwnd, IDC_WEB_LOGIN), t, sizeof t);
        char *s = t;
        while (*s == ' ') s++;
        int n = (int)strlen(s);
        while (n > 0 && s[n - 1] == ' ') s[--n] = 0;
        snprintf(settings.web_login, sizeof settings.web_login, "%s", s);
        mem_zero(t, sizeof t);
    }
    if (op == 2) {
        view_online();
        return 0;
    }
    if (op == 1) {
        admin_login();
        return 0;
    }
    if (op < 3 || op > 17 || op == 14 || op == 15) return 0;
    // A downloaded installer would be a program started unchecked: nothing
    // is sent, and updates are installed outside the program.
    if (op == 9) {
        web_failed = 1;
        str_set("Tarvex does not download installers: updates are installed outside the program.", &web_msg);
        return 0;
    }

    chko_at_start = chko_str[0] != 0;
    if (op == 4) note_checkout_before_open();
    if (web_hwnd && !republish) close_status();
    if (!settings.web_login[0] && op != 13) {
        char pwd[WEB_PWD_MAX + 1] = "";
        if (!admin_password_prompt || !admin_password_prompt(pwd, sizeof pwd) || !pwd[0]) {
            web_failed = 1;
            return 0;
        }
        snprintf(settings.web_login, sizeof settings.web_login, "%s", pwd);
        mem_zero(pwd, sizeof pwd);
        size_error = 0;
    }
    int small = open_field_up || open_dialog_field || chko_busy || op == 9;
    win_rec *status = open_status_window(small);
    timer_start(TIMER_WEB_STATUS, op == 3 ? 150 : settings.web_client_mode ? 800 : 600);

    const char *caption;
    std::string query = op_query(op, &caption);
    if (op == 10) close_status(), status = nullptr;
    std::string host = ssle_level && strncmp(service_host(), "http", 4)
                           ? std::string("https://") + service_host()
                           : std::string(service_host());
    int skip = pending_checked && !strcmp(settings.web_login, last_login) && op != 10 && op != 16;
    int failed = 0;
    if (!skip) {
        std::string tmp = tmp_fn ? tmp_fn : "";
        if (op == 8 && !tmp.empty()) dl_target = tmp_fn;
        if (op == 3) swap_count = 0; // the check's reply tells the swaps waiting now
        failed = Sock_send(nullptr, 0, host.c_str(), query.c_str(),
                           status ? get_item(status, IDC_STATUS_LINE1) : nullptr, caption);
        dl_target = nullptr;
    }
    if (failed) {
        close_status();
        web_failed = 1;
        settings.web_sid[0] = 0;
        web_cmd = 0;
        if (settings.web_client_mode == 7) return 0;
        if (op == 9) return 0;
        if (op == 13) return 0; // the holiday fetch tells its own failure
        // The open dialog keeps its own place: its caller tells the failure in a box.
        if (small) {
            if (web_msg && web_msg[0]) msg_ok(web_msg);
            return 0;
        }
        if (!(op == 7 || op == 8 || op == 12 || op == 13 || op == 17) && cpg) open_web_dialog();
        show_sock_error();
        return 0;
    }
    snprintf(last_login, sizeof last_login, "%s", settings.web_login);

    switch (op) {
    case 7:
        close_status();
        swap_count = 0;
        return 0;
    case 10:
    case 11:
    case 12:
    case 13:
    case 16:
    case 17:
        close_status();
        web_cmd = 0;
        return 0;
    case 3:
        publish_operation(status, host.c_str());
        return 0;
    case 4:
    case 6: {
        if (op == 4 && ask_admin_id() < 0) {
            close_status();
            web_failed = 1;
            return 0;
        }
        win_rec *line = status ? get_item(status, IDC_STATUS_LINE1) : nullptr;
        int read = op == 4 ? retrieve_from(host.c_str(), nullptr, 0, line)
                           : download_after_checkout(host.c_str(), line);
        close_status();
        if (read <= 0) {
            web_failed = 1;
            // A transfer error is told here; the retrieval told its own.
            if (retrieve_transfer_failed) small ? msg_ok(web_msg ? web_msg : "") : show_sock_error();
        }
        return 0;
    }
    case 5: {
        int done = clear_checkout_flag(host.c_str(), status ? get_item(status, IDC_STATUS_LINE1) : nullptr);
        close_status();
        if (!done) {
            web_failed = 1;
            show_sock_error();
        }
        return 0;
    }
    case 8:
        close_status();
        apply_request_packet(PACKET_REQUESTS, nullptr);
        return 0;
    default:
        close_status();
        return 0;
    }
}

// ---- The queue -----------------------------------------------------------------

static unsigned char queue_ops[WEB_QUEUE_SIZE];
static int queue_n;

int web_queue_count() {
    return queue_n;
}

void queue_web_op(int op) {
    if (queue_n >= WEB_QUEUE_SIZE) {
        // Said even while the transfer keeps the log quiet.
        unsigned char was = term_off;
        term_off = 0;
        term_printf("queue_web_op:  queue full, dropped %d\n", op);
        term_off = was;
        return;
    }
    queue_ops[queue_n++] = (unsigned char)op;
    // A plain timer: the status window's timer must not stop it.
    if (queue_n == 1) timer_set(TIMER_WEB_QUEUE, 20);
}

void replay_web_queue() {
    if (!queue_n) return;
    if (web_busy) {
        timer_set(TIMER_WEB_QUEUE, 20);
        return;
    }
    int op = queue_ops[--queue_n]; // last in, first out
    if (queue_n) timer_set(TIMER_WEB_QUEUE, 20);
    web_transaction(op);
}
