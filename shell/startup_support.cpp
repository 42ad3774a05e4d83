// The support retrieval mode of the start.
#include "shell/startup_support.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "model/calendar.h"
#include "model/term.h"
#include "platform/file_facts.h"
#include "schedfile/clipboard.h"
#include "shell/commands_file.h"
#include "model/paths.h"
#include "web/hosts.h"
#include "web/operations.h"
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

// The service answers a login lookup with "FILE=" and the file's name.
int lookup_login_file(char *name, int size) {
    char escaped[200];
    query_escape(name, escaped, (int)sizeof escaped);
    char query[260];
    snprintf(query, sizeof query, "Msgo=%ds&Lo=%s", 27, escaped);
    if (query_default_host(query)) return 0;
    const char *at = strstr(reply_buf, "FILE=");
    if (!at || (at != reply_buf && at[-1] != '\n')) return 0;
    at += 5;
    int n = (int)strcspn(at, "\r\n");
    // Only a plain file name is taken: the reply never picks a folder.
    if (n <= 0 || n >= size || n > 80 || memchr(at, '/', (size_t)n) || memchr(at, '\\', (size_t)n)) return 0;
    snprintf(name, (size_t)size, "%.*s", n, at);
    return 1;
}

int retrieve_by_path(const char *path) {
    if (!path || (strncasecmp(path, "f:\\hp\\ryx\\200", 13) && !strstr(path, "hp/ryx/"))) return 0;
    const char *base = path;
    for (const char *p = path; *p; p++)
        if (*p == '/' || *p == '\\') base = p + 1;
    char name[80];
    snprintf(name, sizeof name, "%s", base);
    char *dot = strrchr(name, '.');
    if (dot) *dot = 0;
    return name[0] && lookup_login_file(name, (int)sizeof name);
}

// The support folder of a year: "hp/ryx/<year>/schs/" below the data folder.
static void support_folder(int year, char *out, int size) {
    snprintf(out, (size_t)size, "%shp/ryx/%04d/schs/", data_dir ? data_dir : "", year);
}

int support_retrieval(char *last_path, int size) {
    char text[211];
    if (clipboard_text(text, (int)sizeof text) <= 0) return 0;
    int n = (int)strlen(text);
    if (n < 1 || n > 99 || strpbrk(text, "()'\";:")) return 0;
    static const char *const keys[] = {"Lo=", "Fi=", "File="};
    for (const char *key : keys) {
        const char *at = strcasestr(text, key);
        if (!at) continue;
        char value[100];
        at += strlen(key);
        snprintf(value, sizeof value, "%.*s", (int)strcspn(at, "&"), at);
        url_decode(value);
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
    if (lookup_login_file(name, (int)sizeof name)) {
        if (support_mode == 7) {
            unsigned char off = term_off;
            term_off = 1; // the log never holds the account's schedule name here
            int ok = download_schedule(today_year, name, 0);
            term_off = off;
            if (ok) support_copy = 1;
            return ok;
        }
    }
    // Else a file of that name in the support folder of this, next or last year.
    char *dot = strrchr(name, '.');
    if (dot) *dot = 0;
    snprintf(name + strlen(name), sizeof name - strlen(name), ".sch");
    char folder[520];
    support_folder(today_year, folder, (int)sizeof folder);
    for (int year : {today_year, today_year + 1, today_year - 1}) {
        set_year_subfolder(year, folder);
        char path[600];
        snprintf(path, sizeof path, "%s%s", folder, name);
        if (plat_path_kind(path) != PATH_FILE) continue;
        // The normal start opens it.
        if (last_path) snprintf(last_path, (size_t)size, "%s", path);
        return 0;
    }
    return 0;
}
