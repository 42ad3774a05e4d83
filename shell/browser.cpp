// Help pages and the service's pages in the user's browser: the launch with
// its notice and failure message, the page addresses, the two URL escapes
// and the run-and-wait used for helper programs.
//
// The desktop's URL opener stands where a browser command read from the
// system would be: the URL goes to it as one argument, never through a
// shell, so there is nothing to quote and no command text to splice the
// URL into. What stays of the old command-line limits is the refusal of a
// URL over BROWSER_URL_MAX characters, which is told to the user instead of
// opening a cut address.
#include "shell/browser.h"

#include <cstdio>
#include <cstring>

#include "model/term.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/config.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "model/paths.h"

const char *service_host_name = "www.kavri.net";
const char *support_mail = "support@kavri.net";

int escape_plus(const char *text, char *out, int size) {
    if (!out || size <= 0) return 0;
    int n = 0;
    for (const char *p = text ? text : ""; *p; p++) {
        const char *piece = *p == '+' ? "%2b" : nullptr;
        int len = piece ? 3 : 1;
        if (n + len >= size) break;
        if (piece)
            memcpy(out + n, piece, 3);
        else
            out[n] = *p;
        n += len;
    }
    out[n] = 0;
    return n;
}

int escape_hash(char *url, int size) {
    if (!url || size <= 0) return 0;
    char buf[1024];
    int n = 0;
    for (const char *p = url; *p && n + 1 < (int)sizeof buf; p++) {
        if (*p == '#') {
            if (n + 4 > (int)sizeof buf) break;
            memcpy(buf + n, "%23", 3);
            n += 3;
        } else {
            buf[n++] = *p;
        }
    }
    if (n >= size) n = size - 1;
    memcpy(url, buf, (size_t)n);
    url[n] = 0;
    return n;
}

// The folder of the local help page, without a trailing separator: "help"
// beside the program.
static void help_folder(char *out, int size) {
    char prog[PATH_SIZE] = "";
    if (prog_dir && *prog_dir) {
        snprintf(prog, sizeof prog, "%s", prog_dir);
    } else if (plat_program_path(prog, sizeof prog)) {
        char *slash = strrchr(prog, '/');
        if (slash) slash[1] = 0;
    }
    snprintf(out, (size_t)size, "%shelp", prog);
}

// Whether the address is one the browser is asked to open: http, https,
// a file URL or an absolute path. Other schemes ("javascript:", a mail or
// program link) could make the desktop run something other than a browser.
static int url_allowed(const char *url) {
    static const char *const schemes[] = {"http://", "https://", "file://"};
    if (url[0] == '/') return 1;
    for (const char *s : schemes)
        if (strncasecmp(url, s, strlen(s)) == 0 && url[strlen(s)]) return 1;
    return 0;
}

// The notice only shows its text.
static intptr_t notice_proc(win_rec *, unsigned, uintptr_t, intptr_t) {
    return 0;
}

int find_browser_command(char *buffer, int size) {
    // No registry of browser classes here: the desktop opens web addresses
    // with its own URL handler, which is what the program starts.
    snprintf(buffer, (size_t)size, "%s", "xdg-open \"%1\"");
    return 1;
}

int browser_launch(const char *url) {
    win_rec *notice = main_hwnd ? create_dialog("LDBR", main_hwnd, notice_proc, 0) : nullptr;
    if (notice) update_window(notice);
    set_cursor(CURSOR_WAIT);

    // Room for one character more than allowed, so that a longer URL shows.
    char u[BROWSER_URL_MAX + 2];
    snprintf(u, sizeof u, "%s", url ? url : "");
    int too_long = url && strlen(url) > BROWSER_URL_MAX;
    if (escape_hash(u, sizeof u) > BROWSER_URL_MAX) too_long = 1;
    int ok = 0;
    if (too_long)
        term_printf("browser_launch: a URL over %d characters is refused\n", BROWSER_URL_MAX);
    else if (!url_allowed(u))
        term_printf("browser_launch: not a web or file address: %s\n", u);
    else
        ok = plat_open_url(u);

    if (notice) end_dialog(notice, 0);
    if (main_hwnd) update_window(main_hwnd);
    set_cursor(CURSOR_ARROW);
    if (ok) return 1;

    // The command line tried, as the user could type it.
    char command[200], line[BROWSER_URL_MAX + 220];
    find_browser_command(command, (int)sizeof command);
    const char *arg = strstr(command, "%1");
    snprintf(line, sizeof line, "%.*s%s%s", arg ? (int)(arg - command) : (int)strlen(command), command, u,
             arg ? arg + 2 : "");
    char folder[PATH_SIZE + 8];
    help_folder(folder, sizeof folder);
    char text[1400];
    snprintf(
        text, sizeof text,
        "I could not launch your browser with the command\r\r%s\r\rTo view help, open the web browser "
        "yourself and use itsFile/Open to view the file:\r\r%s/Help.html\r\rPlease report the problem to %s.",
        line, folder, support_mail);
    msg_ok(text);
    return 0;
}

// The host of the service's pages and whether it is the local test server.
static const char *page_host(int *local) {
    *local = strcmp(server_host, "127.0.0.1") == 0;
    return *local ? server_host : service_host_name;
}

void service_page_url(const char *name, char *out, int size) {
    int local;
    const char *host = page_host(&local);
    snprintf(out, (size_t)size, "http%s://%s/%s", local ? "" : "s", host, name ? name : "");
}

void help_page_url(int n, char *out, int size) {
    int local;
    const char *host = page_host(&local);
    char query[32];
    snprintf(query, sizeof query, "Page=Help:%d", n);
    snprintf(out, (size_t)size, "https://%s/cgi-bin/qvd?%s", host, query);
}

int open_service_page(const char *name) {
    char url[BROWSER_URL_MAX + 64];
    service_page_url(name, url, sizeof url);
    return browser_launch(url);
}

int do_open_help_page_web(int n) {
    char url[BROWSER_URL_MAX + 64];
    help_page_url(n, url, sizeof url);
    return browser_launch(url);
}

int run_and_wait_ms(const proc_spec *spec, int *exit_code, int timeout_ms) {
    if (exit_code) *exit_code = -1;
    proc_rec *p = spec ? proc_start(spec) : nullptr;
    if (!p) {
        term_printf("run_and_wait: could not start %s\n", spec && spec->program ? spec->program : "");
        return -1;
    }
    int ended = proc_wait(p, timeout_ms);
    if (ended != 1) {
        term_printf("run_and_wait: %s still ran after %d ms and was ended\n", spec->program, timeout_ms);
        proc_kill(p);
        proc_release(p);
        return 0;
    }
    if (exit_code) *exit_code = proc_exit_code(p);
    proc_release(p);
    return 1;
}

int run_and_wait(const proc_spec *spec, int *exit_code) {
    return run_and_wait_ms(spec, exit_code, 30000);
}
