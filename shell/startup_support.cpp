// The support retrieval mode of the start and of a support session's
// activation, and the support keys that show and fetch again the copy it
// opened. The login lookup's reply ("FILE=" and a name, "NOFI=1") and the
// support folders below the data folder are this program's own forms.
#include "shell/startup_support.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/scramble.h"
#include "model/term.h"
#include "platform/file_facts.h"
#include "platform/input.h"
#include "platform/window.h"
#include "schedfile/clipboard.h"
#include "schedfile/save.h"
#include "shell/browser.h"
#include "shell/commands_file.h"
#include "model/paths.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "web/client_state.h"
#include "web/hosts.h"
#include "web/operations.h"
#include "web/retrieve.h"
#include "web/support_tools.h"
#include "web/transport.h"

unsigned char support_session, support_copy;

static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = (char)tolower((unsigned char)c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

void url_decode(char *text) {
    char *o = text;
    for (const char *p = text; *p;) {
        if (*p == '+') {
            *o++ = ' ', p++;
        } else if (*p == '%' && hex_digit(p[1]) >= 0 && hex_digit(p[2]) >= 0) {
            *o++ = (char)(hex_digit(p[1]) << 4 | hex_digit(p[2])), p += 3;
        } else if (!strncmp(p, "&euro;", 6)) {
            *o++ = (char)128, p += 6;
        } else {
            *o++ = *p++;
        }
    }
    *o = 0;
}

// The base name of a path without its folder and extension, into out.
static void file_stem(const char *path, char *out, int size) {
    const char *base = path ? path : "";
    for (const char *p = base; *p; p++)
        if (*p == '/' || *p == '\\') base = p + 1;
    snprintf(out, (size_t)size, "%s", base);
    char *dot = strrchr(out, '.');
    if (dot) *dot = 0;
}

// ---- Asking the service ----

char support_login[80], support_file[80];
unsigned char support_no_file;

// The value of a reply line "TAG=..." (at the start of a line) into out;
// 1 when there is one that fits: a plain name, no folder in it.
static int reply_name(const char *tag, char *out, int size) {
    const char *at = reply_buf;
    size_t n = strlen(tag);
    while (at && strncmp(at, tag, n)) {
        at = strchr(at, '\n');
        if (at) at++;
    }
    if (!at) return 0;
    at += n;
    int len = (int)strcspn(at, "\r\n");
    // Only a plain name is taken: the reply never picks a folder.
    if (len <= 0 || len >= size || len > 80 || memchr(at, '/', (size_t)len) || memchr(at, '\\', (size_t)len))
        return 0;
    snprintf(out, (size_t)size, "%.*s", len, at);
    return 1;
}

// The service answers a login lookup with "FILE=" and the file's name, and
// with "NOFI=1" when the account has no schedule file.
int lookup_login_file(char *name, int size) {
    char escaped[200];
    query_escape(name, escaped, (int)sizeof escaped);
    char query[260];
    snprintf(query, sizeof query, "Msgo=%ds&Lo=%s", 27, escaped);
    if (query_default_host(query)) return 0;
    if (strstr(reply_buf, "NOFI=1")) support_no_file = 1;
    char file[80];
    if (!reply_name("FILE=", file, (int)sizeof file) || (int)strlen(file) >= size) return 0;
    snprintf(support_login, sizeof support_login, "%s", name);
    snprintf(support_file, sizeof support_file, "%s", file);
    snprintf(name, (size_t)size, "%s", file);
    return 1;
}

int retrieve_by_path(const char *path) {
    if (!path || (strncasecmp(path, "f:\\hp\\ryx\\200", 13) && !strstr(path, "hp/ryx/"))) return 0;
    char name[80];
    file_stem(path, name, (int)sizeof name);
    return name[0] && lookup_login_file(name, (int)sizeof name);
}

// ---- The retrieval ----

// The support folder of a year: "hp/ryx/<year>/schs/" below the data folder.
static void support_folder(int year, char *out, int size) {
    snprintf(out, (size_t)size, "%shp/ryx/%04d/schs/", data_dir ? data_dir : "", year);
}

// A copy of the file (its name with "sch") in the support folder of this,
// next or last year: the open schedule when it is that copy; else the
// first that exists is opened when a schedule is loaded, or becomes the
// last schedule path for the normal start to open. 1 when one was found.
static int find_support_copy(const char *file, char *last_path, int size) {
    char name[90];
    file_stem(file, name, (int)sizeof name - 4);
    snprintf(name + strlen(name), sizeof name - strlen(name), ".sch");
    char folder[520];
    support_folder(today_year, folder, (int)sizeof folder);
    for (int year : {today_year, today_year + 1, today_year - 1}) {
        set_year_subfolder(year, folder);
        char path[640];
        snprintf(path, sizeof path, "%s%s", folder, name);
        if (plat_path_kind(path) != PATH_FILE) continue;
        // This year's copy is already the open schedule.
        if (year == today_year && last_path && !strcmp(last_path, path)) return 1;
        if (page_list)
            file_open_schedule(path);
        else if (last_path)
            snprintf(last_path, (size_t)size, "%s", path);
        return 1;
    }
    return 0;
}

// A group account names its departments' files by its account id: the
// password check of the stored account login tells the id ("SIID="), the
// department prompt asks for a number, and the file is "<id>_<number>.sch"
// (or the name after " ++" in the answer). 1 when name was set.
static int group_account_file(char *name, int size) {
    char escaped[200];
    query_escape(settings.web_login, escaped, (int)sizeof escaped);
    char query[260];
    snprintf(query, sizeof query, "Msgo=%d&Lo=%s", 2, escaped);
    // Through the transport as every login goes (HTTPS when it is chosen),
    // never over the plain lookup path.
    if (Sock_send(nullptr, 0, builtin_host, query, nullptr, "Checking for XW acct...")) return 0;
    char group[80];
    if (!reply_name("SIID=", group, (int)sizeof group)) return 0;
    char answer[100] = "";
    unsigned char held = web_department;
    web_department = 99;
    department_prompt(answer, (int)sizeof answer);
    web_department = held;
    if (answer[0] < '0' || answer[0] > '9') return 0;
    const char *named = strstr(answer, " ++");
    if (named && named[3]) {
        char stem[80];
        file_stem(named + 3, stem, (int)sizeof stem);
        snprintf(name, (size_t)size, "%s.sch", stem);
    } else {
        snprintf(name, (size_t)size, "%s_%d.sch", group, atoi(answer));
    }
    invalidate_rect(main_hwnd, nullptr, 0);
    return 1;
}

int support_retrieval(char *last_path, int size) {
    if (!support_mode && !support_session) return 0;
    char text[211];
    if (clipboard_text(text, (int)sizeof text) <= 0) return 0;
    int n = (int)strlen(text);
    if (n < 1 || n > 99 || strpbrk(text, "()'\";:")) return 0;
    static const char *const keys[] = {"Lo=", "Fi=", "File="};
    for (const char *key : keys) {
        const char *at = strcasestr(text, key);
        if (!at) continue;
        char value[100 + SCRAMBLE_ROOM];
        at += strlen(key);
        snprintf(value, sizeof value, "%.*s", (int)strcspn(at, "&"), at);
        url_decode(value);
        // A file name may come in the schedule file's scrambled form.
        if (key[0] == 'F' && value[0] == '!') value_unscramble(value);
        snprintf(text, sizeof text, "%s", value);
        break;
    }
    n = (int)strlen(text);
    if (n == 0 || n >= 28) return 0;
    char name[80];
    const char *t = text;
    while (*t == ' ') t++;
    snprintf(name, sizeof name, "%.*s", (int)sizeof name - 1, t);
    for (int e = (int)strlen(name); e > 0 && name[e - 1] == ' ';) name[--e] = 0;
    support_no_file = 0;
    int looked_up = lookup_login_file(name, (int)sizeof name);
    if (looked_up && support_mode == 7) {
        unsigned char off = term_off;
        term_off = 1; // the log never holds the account's schedule name here
        int ok = download_schedule(today_year, name, 0);
        term_off = off;
        if (ok) support_copy = 1;
        return ok;
    }
    if (find_support_copy(name, last_path, size)) return 0;
    if (!looked_up) return 0;
    if (settings.web_login[0] && group_account_file(name, (int)sizeof name) &&
        find_support_copy(name, last_path, size))
        return 0;
    if (!support_no_file && ask_get_schedule(today_year, name, 1)) support_copy = 1;
    cancelled = 0;
    return 0;
}

// ---- The support keys ----

// The support copy's page at the service in the browser: by the login its
// name was looked up as, else by its file name in the scrambled form.
static void open_support_page() {
    char query[240];
    if (retrieve_by_path(doc_fn)) {
        char escaped[200];
        query_escape(support_login, escaped, (int)sizeof escaped);
        snprintf(query, sizeof query, "Lo=%s", escaped);
    } else {
        char file[80 + SCRAMBLE_ROOM];
        file_stem(doc_fn, file, 80);
        snprintf(file + strlen(file), sizeof file - strlen(file), ".sch");
        value_scramble(file);
        char escaped[200];
        query_escape(file, escaped, (int)sizeof escaped);
        snprintf(query, sizeof query, "Fi=%s", escaped);
    }
    const char *host = service_host();
    char url[520];
    snprintf(url, sizeof url, "%s%s/cgi-bin/qvd?%s", strstr(host, "://") ? "" : "http://", host, query);
    browser_launch(url);
}

// Fetches the support copy's file again for a year (mode 1 the backup).
static int fetch_support_copy(int year, int mode) {
    char name[80];
    if (support_file[0])
        snprintf(name, sizeof name, "%s", support_file);
    else
        file_stem(doc_fn, name, (int)sizeof name);
    if (!name[0]) return 0;
    unsigned char mode_was = support_mode;
    support_mode = (unsigned char)(support_mode ? support_mode + 1 : 2);
    int ok = download_schedule(year, name, mode);
    support_mode = mode_was;
    return ok;
}

int support_key(int key) {
    if (!(settings.dbg_force & 2) || !support_copy || !doc_fn) return 0;
    int ctrl = (key_state(VKEY_CONTROL) & 0x8000) != 0;
    int shift = (key_state(VKEY_SHIFT) & 0x8000) != 0;
    int alt = (key_state(VKEY_MENU) & 0x8000) != 0;
    if (!ctrl || !(shift || alt)) return 0;
    if (key == 'L') {
        open_support_page();
        return 1;
    }
    if (key == VKEY_DOWN) {
        int year = !acad_sched && year_count > 1 ? today_year : sched_year;
        fetch_support_copy(year, alt ? 1 : 0);
        return 1;
    }
    if ((key == VKEY_LEFT || key == VKEY_RIGHT) && acad_sched) {
        int year = sched_year;
        unsigned char kept = no_recent;
        no_recent = 1; // another year's copy stays out of the recent files
        fetch_support_copy(year + (key == VKEY_LEFT ? -1 : 1), 0);
        no_recent = kept;
        support_copy = sched_year == year;
        return 1;
    }
    return 0;
}

void support_activated() {
    if (!support_session || !page_list || !doc_fn) return;
    if (!(key_state(VKEY_SHIFT) & 0x8000) || !(key_state(VKEY_CONTROL) & 0x8000)) return;
    char path[600];
    snprintf(path, sizeof path, "%s", doc_fn);
    support_retrieval(path, (int)sizeof path);
}
