// Opening a schedule from the Kavri service and releasing its check-out.
//
// A retrieval downloads the year's schedule into a file beside the year's
// check-out file and puts it in that file's place only when the download
// came whole, with status 200, without the service's "NOFI=" (no file),
// and is a schedule: its banner first and its save stamp at its end, as
// the writer leaves every file it finished. So a failed, cut, refused or
// foreign reply (a web page, an error line, noise) leaves the working copy,
// the open schedule and every saved file as they were, and the user is
// told what came instead. A download that begins with the scramble mark
// is unscrambled before it is opened. With a check-out the query names
// this user and the time, and that text becomes the schedule's check-out
// string, sent with each upload until the check-out is released.
#include "web/retrieve.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "model/calendar.h"
#include "model/checkout_user.h"
#include "model/text.h"
#include "panels/xwl_list.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "schedfile/open.h"
#include "schedfile/other_year.h"
#include "schedfile/save.h"
#include "schedfile/scrambler.h"
#include "schedfile/title.h"
#include "schedfile/year_range.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "views/redraw.h"
#include "web/checkout_guard.h"
#include "web/client_state.h"
#include "web/hosted.h"
#include "web/hosts.h"
#include "web/online_edits.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/transport.h"
#include "web/xsched.h"

unsigned char from_kavri;
char gets_name[80];
unsigned char retrieve_transfer_failed;
int backup_request_day;
int (*checkout_year_prompt)(int first, int second) = ask_checkout_year;

// ---- The year question -------------------------------------------------------

void set_year_range_texts(win_rec *dlg, int first) {
    char t[24];
    for (int i = 0; i < 2; i++) {
        int y = first + i;
        if (acad_sched)
            snprintf(t, sizeof t, "%d - %d", y, y + 1);
        else
            snprintf(t, sizeof t, "%d", y);
        set_dlg_item_text(dlg, i ? IDC_CHKYR_SECOND : IDC_CHKYR_FIRST, t);
    }
}

static int prompt_first;

static intptr_t checkout_year_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    if (msg == MSG_INITDIALOG) {
        set_year_range_texts(dlg, prompt_first);
        return 1;
    }
    if (msg == MSG_COMMAND) {
        int id = (int)(wparam & 0xFFFF);
        if (id == IDC_CHKYR_FIRST)
            end_dialog(dlg, prompt_first);
        else if (id == IDC_CHKYR_SECOND)
            end_dialog(dlg, prompt_first + 1);
        else if (id == ID_CANCEL)
            end_dialog(dlg, 0);
        return 1;
    }
    return 0;
}

int ask_checkout_year(int first, int second) {
    (void)second; // always the year after the first
    prompt_first = first;
    intptr_t chosen = dialog_box("CHECKOUTYR", main_hwnd, checkout_year_proc, 0);
    return chosen > 0 ? (int)chosen : 0;
}

// Whether the year is asked for now: before the second year begins, in
// its January for block accounts, before its September for calendar ones
// (at any month in a hosted session).
static int year_is_asked(int first, int second) {
    if (today_year < second) return 1;
    if (acad_sched) return today_year == first + 1 && today_month == 1;
    return today_year == second && (today_month < 9 || hosted_app);
}

// ---- Retrieval -------------------------------------------------------------------

// The schedule's name at the service: the one given, else `gets_name`, else
// the open file's name without its folder.
static std::string service_name(const char *name) {
    if (name && name[0]) return name;
    if (gets_name[0]) return gets_name;
    const char *f = doc_fn ? doc_fn : "";
    const char *slash = strrchr(f, '/');
    return slash ? slash + 1 : f;
}

// ---- The department of a multi-department account -----------------------------

unsigned char department_mode = 1;
char *held_admin_pwd;
int held_admin_pwd_size;
static unsigned char department_asked;

void forget_department_prompt() {
    department_asked = 0;
}

static int ask_department(char *buf, int size) {
    buf[0] = 0;
    cancelled = 0;
    prompt_dialog("MAAD", "Select a department...", buf, size, PROMPT_DEPARTMENT);
    return cancelled ? 0 : atoi(buf);
}
int (*department_prompt)(char *buf, int size) = ask_department;

// The year-span byte of the chosen department: each nibble not 0 names a
// year (today's plus the nibble less 4), taken when not past the
// schedule's own year.
static void take_department_years(int bits) {
    int years[2], n = 0;
    for (int nibble : {bits & 15, (bits >> 4) & 15}) {
        int y = today_year + nibble - 4;
        if (nibble && y <= sched_year && !(n && years[0] == y)) years[n++] = y;
    }
    if (!n) return;
    if (n == 2 && years[1] < years[0]) std::swap(years[0], years[1]);
    kavri_year_range[0] = years[0];
    kavri_year_range[1] = n == 2 ? years[1] : years[0];
    service_year_count = n;
}

// The department's login in the link list ("\t<number> ...|<login>"), ""
// when the list does not name the number.
static std::string department_login(int number) {
    std::string found;
    for (const char *p = xwl_list_cache ? strchr(xwl_list_cache, '\t') : nullptr; p;
         p = strchr(p + 1, '\t')) {
        if (atoi(p + 1) != number || !isdigit((unsigned char)p[1])) continue;
        const char *end = p + 1 + strcspn(p + 1, "\t\r\n");
        const char *bar = (const char *)memchr(p + 1, '|', (size_t)(end - p - 1));
        if (bar) found.assign(bar + 1, (size_t)(end - bar - 1));
        break;
    }
    return found;
}

// A multi-department account asks which department's schedule is meant
// (once); the retrieval then runs again as that department. 1 when it ran
// (its outcome is the retrieval's), 0 when nothing was chosen, -1 when the
// account has no departments to choose from.
static int retrieve_department(const std::string &gets) {
    if (!reply_sid[0] || department_asked || gets != std::string(reply_sid) + "_0.sch") return -1;
    department_asked = 1;
    if (web_hwnd) show_window(web_hwnd, SHOW_HIDE);
    char buf[40];
    int dept = department_prompt ? department_prompt(buf, sizeof buf) : 0;
    if (dept < 1) return 0;
    take_department_years(web_department);
    snprintf(gets_name, sizeof gets_name, "%s_%d.sch%s", reply_sid, dept,
             service_year_count >= 2 ? "" : "&Syr=0");
    size_t sid = strlen(settings.web_sid);
    char none[2];
    char *pwd = held_admin_pwd ? held_admin_pwd : none;
    int pwd_size = held_admin_pwd ? held_admin_pwd_size : (int)sizeof none;
    if (sid && !strncmp(settings.web_login, settings.web_sid, sid) && settings.web_login[sid] == ' ')
        snprintf(pwd, (size_t)pwd_size, "%s", settings.web_login + sid + 1);
    std::string login = department_login(dept);
    if (!login.empty()) {
        // Neither is logged nor shown.
        snprintf(pwd, (size_t)pwd_size, "%s", settings.web_login);
        snprintf(settings.web_login, sizeof settings.web_login, "%s", login.c_str());
        mem_zero(&login[0], (int)login.size());
    }
    department_mode = 2;
    web_transaction(4);
    department_mode = 1;
    return !web_failed;
}

// ---- Whether a download is a schedule ------------------------------------------

int download_is_schedule(const char *path) {
    FILE *f = path ? fopen(path, "rb") : nullptr;
    if (!f) return 0;
    char head[11] = {0};
    size_t n = fread(head, 1, 10, f);
    fclose(f);
    // The writer's banner, or what unscrambling leaves over its first bytes.
    int banner = (n >= 2 && head[0] == '*' && head[1] == '*') ||
                 (n == 10 && !strncmp(head, "dec", 3) && isdigit((unsigned char)head[3]) &&
                  !strcmp(head + 4, "------"));
    return banner && check_saved_stamp(path);
}

// The value of a tag line ("WERR=") among the first bytes of a reply, cut
// at its line end; "" when there is none.
static std::string reply_tag(const std::string &text, const char *tag) {
    size_t at = 0, n = strlen(tag);
    for (;;) {
        at = text.find(tag, at);
        if (at == std::string::npos) return "";
        if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r') break;
        at += n;
    }
    size_t end = text.find_first_of("\r\n", at + n);
    return text.substr(at + n, end == std::string::npos ? std::string::npos : end - at - n);
}

// Tells the user what came from the service in place of the year's
// schedule: the service's own error, the title of a web page, or the size
// and first characters of anything else.
static void tell_not_a_schedule(const char *path, int year) {
    std::string text;
    long size = 0;
    if (FILE *f = fopen(path, "rb")) {
        char buf[4096];
        size_t n = fread(buf, 1, sizeof buf, f);
        text.assign(buf, n);
        fseek(f, 0, SEEK_END);
        size = ftell(f);
        fclose(f);
    }
    static const char KEPT[] = "\r\rThe schedule on screen and your working copy were not changed.";
    char m[600];
    std::string werr = reply_tag(text, "WERR="), rmsg = reply_tag(text, "RMSG=");
    std::string lower = text;
    for (char &c : lower) c = (char)tolower((unsigned char)c);
    size_t html = lower.find("<html");
    if (size == 0) {
        snprintf(m, sizeof m, "Kavri sent an empty reply in place of the %d schedule.%s", year, KEPT);
    } else if (!werr.empty() || !rmsg.empty()) {
        if (!rmsg.empty())
            snprintf(m, sizeof m, "Kavri couldn't send the %d schedule:\r%.200s%s", year, rmsg.c_str(), KEPT);
        else
            snprintf(m, sizeof m, "Kavri couldn't send the %d schedule (error %d).%s", year,
                     atoi(werr.c_str()), KEPT);
    } else if (html != std::string::npos) {
        size_t t = lower.find("<title>");
        size_t e = t == std::string::npos ? t : lower.find("</title>", t);
        std::string title =
            t == std::string::npos ? "" : text.substr(t + 7, e == std::string::npos ? 210 : e - t - 7);
        if (title.size() > 210) title.resize(210);
        if (!title.empty())
            snprintf(m, sizeof m, "Kavri sent a web page in place of the %d schedule:\r%s%s", year,
                     title.c_str(), KEPT);
        else
            snprintf(m, sizeof m, "Kavri sent a web page in place of the %d schedule.%s", year, KEPT);
    } else {
        // The first characters as they would print; anything else is a dot.
        std::string shown;
        for (size_t i = 0; i < text.size() && shown.size() < 40 && text[i] != '\n' && text[i] != '\r'; i++) {
            unsigned char c = (unsigned char)text[i];
            shown += c >= 32 && c < 127 ? (char)c : '.';
        }
        snprintf(m, sizeof m, "What came from Kavri is not the %d schedule (%ld bytes beginning \"%s\").%s",
                 year, size, shown.c_str(), KEPT);
    }
    msg_ok(m);
}

int retrieve_from(const char *host, const char *name, int year, win_rec *status) {
    static std::string remembered;
    if (host && host[0]) remembered = host;
    const char *h = !remembered.empty() ? remembered.c_str() : service_host();

    retrieve_transfer_failed = 0;
    int asked = year || web_year;
    if (!year) year = web_year ? web_year : sched_year;
    int first = kavri_year_range[0];
    int two = first && service_year_count >= 2;
    if (two && (year < first || year > first + 1)) year = year < first ? first : first + 1;

    int department = retrieve_department(service_name(name));
    if (department >= 0) return department;

    set_status_text(status, nullptr, "Retrieving schedule ...");
    if (two && !no_reply_handling && !asked && year_is_asked(first, first + 1)) {
        int chosen = checkout_year_prompt ? checkout_year_prompt(first, first + 1) : 0;
        if (!chosen) {
            chko_str[0] = 0;
            close_status();
            return 0;
        }
        // The other year's check-out and save stamp come with it.
        if (chosen != year) {
            snprintf(chko_str, sizeof chko_str, "%s", chk2_str);
            str_set(lap2_text ? lap2_text : "", &lapo_text);
        }
        year = chosen;
    }
    if (!no_reply_handling && check_out_warning(year)) {
        chko_str[0] = 0;
        close_status();
        return 0;
    }

    char user[120] = "", when[64] = "", chk[200];
    get_checkout_user(user, sizeof user, year);
    date_stamp(when, sizeof when);
    snprintf(chk, sizeof chk, "%s on %s", user, when);
    int backup = backup_request_day;
    int with_checkout = !no_checkout && !backup;
    std::string gets = service_name(name);
    char q[400];
    if (backup) {
        snprintf(q, sizeof q, "Syr=%d&Gets=%s&Gets=abuli%d", year, gets.c_str(), backup);
    } else if (with_checkout) {
        char v[200];
        query_escape(chk, v, sizeof v);
        snprintf(q, sizeof q, "Syr=%d&Gets=%s&Chkout=%s", year, gets.c_str(), v);
    } else {
        snprintf(q, sizeof q, "Syr=%d&Gets=%s", year, gets.c_str());
    }

    std::string target = checkout_file_name(year);
    std::string part = target + ".dl";
    dl_fp = fopen(part.c_str(), "wb");
    if (!dl_fp) {
        close_status();
        char text[300];
        snprintf(text, sizeof text, "Couldn't open %s.", part.c_str());
        msg_ok(text);
        return 0;
    }
    expect_mark = 1;
    reply_marker = "NOFI=";
    int failed = Sock_send(nullptr, 0, h, q, status, "Retrieving schedule ...");
    expect_mark = 0;
    reply_marker = nullptr;
    if (dl_fp) fclose(dl_fp), dl_fp = nullptr;
    int no_file = !failed && marker_found;
    if (failed || no_file) {
        remove(part.c_str());
        if (failed) {
            retrieve_transfer_failed = 1;
            return 0;
        }
        close_status();
        char text[120];
        if (backup)
            snprintf(text, sizeof text, "Couldn't open the %d backup.", year);
        else
            snprintf(text, sizeof text, "There is no %d schedule on your kavri account.", year);
        msg_ok(text);
        return 0;
    }
    close_status();
    if (scrambled_dl && !scramble_file(part.c_str(), SCRAMBLE_MARK_DEC)) {
        remove(part.c_str());
        msg_ok("The schedule that came from Kavri could not be read. Nothing was changed.");
        return 0;
    }
    if (!download_is_schedule(part.c_str())) {
        tell_not_a_schedule(part.c_str(), year);
        remove(part.c_str());
        return 0;
    }
    if (rename(part.c_str(), target.c_str())) {
        remove(part.c_str());
        char text[300];
        snprintf(text, sizeof text, "Couldn't open %s.", target.c_str());
        msg_ok(text);
        return 0;
    }
    from_kavri = 2;
    cancelled = 0;
    no_release = 1;
    int opened = open_schedule(target.c_str());
    no_release = 0;
    if (!opened) return 0;
    // Other groups' schedules that the download names (its XEFL line, or
    // the links already known) come beside it.
    get_xeschs(nullptr);
    set_last_update_note(lapo_text, 0);
    status_last_update(1);
    if (with_checkout) {
        snprintf(chko_str, sizeof chko_str, "%.*s", (int)sizeof chko_str - 1, chk);
        update_window_title(target.c_str());
    }
    snprintf(gets_name, sizeof gets_name, "%s", gets.c_str());
    return 1;
}

int retrieve_schedule(const char *name) {
    return retrieve_from(nullptr, name, 0, web_hwnd ? get_item(web_hwnd, IDC_STATUS_LINE1) : nullptr);
}

int download_after_checkout(const char *host, win_rec *status) {
    no_reply_handling = 1;
    int ok = retrieve_from(host, nullptr, 0, status);
    no_reply_handling = 0;
    if (ok) {
        from_kavri = 1;
        std::string f = doc_fn ? doc_fn : "";
        update_window_title(f.empty() ? nullptr : f.c_str());
        // Swaps and edits made online show in every cell.
        if (swaps_applied || oled_count()) redraw_all_cells();
    }
    return ok;
}

// ---- Release -----------------------------------------------------------------

int clear_checkout_flag(const char *host, win_rec *status) {
    char q[400];
    snprintf(q, sizeof q, "Gets=%s&Syr=%d:%d.%d&Chkout=", service_name(nullptr).c_str(), sched_year,
             calendar_years(), sched_year);
    std::string query = q;
    for (int i = 1; i < n_yrfiles; i++)
        if (yrfile_year[i] && yrfile_year[i] != sched_year)
            query += "&Othyr=" + std::to_string(yrfile_year[i]);
    no_reply_handling = 1;
    int failed = Sock_send(nullptr, 0, host, query.c_str(), status, "Clearing checkout flag...");
    no_reply_handling = 0;
    if (failed) return 0;
    close_status();
    for (int i = 1; i < n_yrfiles; i++) {
        yrfile_checked_out[i] = 0;
        str_free(&yrfile_chko[i]);
    }
    from_kavri = 0;
    chko_str[0] = 0;
    std::string f = doc_fn ? doc_fn : "";
    update_window_title(f.empty() ? nullptr : f.c_str());
    return 1;
}
