// Tarvex.cfg: one table of keys drives the reader.
#include "shell/config.h"

#include "model/text.h"
#include "panels/contact_box.h"
#include "platform/file_facts.h"
#include "platform/system.h"
#include "web/hosted.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

char server_host[CFG_TEXT_SIZE];
char mirror_url[MIRROR_URL_SIZE];
char cfg_proxy[CFG_TEXT_SIZE];
unsigned char cfg_proxy_set;

static const int CFG_LINE_CHARS = 218; // the longest line read

static void cut_one_slash(char *text) {
    int n = (int)strlen(text);
    if (n > 0 && text[n - 1] == '/') text[n - 1] = 0;
}

static void cfg_surl(const char *v) {
    snprintf(server_host, sizeof server_host, "%s", v);
    cut_one_slash(server_host);
}

static void cfg_murl(const char *v) {
    char url[CFG_TEXT_SIZE];
    snprintf(url, sizeof url, "%s", v);
    cut_one_slash(url);
    snprintf(mirror_url, sizeof mirror_url, "%.*s", MIRROR_URL_SIZE - 1, url);
}

static void cfg_prxy(const char *v) {
    snprintf(cfg_proxy, sizeof cfg_proxy, "%s", v);
    cfg_proxy_set = 1;
}

static void cfg_neti(const char *v) {
    net_install = (unsigned char)(atoi(v) != 0);
}

static void cfg_temp(const char *v) {
    plat_setenv("TEMP", v);
}

// The hosting platform's capacity file and the login that switches the
// debug log on in a hosted session: settings with the host's own values.
static void cfg_capf(const char *v) {
    snprintf(capacity_file, sizeof capacity_file, "%s", v);
}

static void cfg_dbgl(const char *v) {
    snprintf(debug_switch_login, sizeof debug_switch_login, "%s", v);
}

// The organisation accounts whose InfoBox pager, e-mail and note fields
// stay apart from their contact entries: ORGD an e-mail domain of the
// account's contact address ("@" put in front when missing), ORGL the first
// word of its web login; each key fills the next of its two slots.
static void cfg_orgd(const char *v) {
    for (auto &d : contact_exempt_domains)
        if (!d[0]) {
            snprintf(d, sizeof d, "%s%s", v[0] == '@' ? "" : "@", v);
            return;
        }
}

static void cfg_orgl(const char *v) {
    // A word followed by a blank: "staff" does not pass "staffdesk".
    for (auto &l : contact_exempt_logins)
        if (!l[0]) {
            snprintf(l, sizeof l, "%s ", v);
            return;
        }
}

static const struct {
    const char *key;
    void (*apply)(const char *value);
} cfg_keys[] = {
    {"SURL", cfg_surl}, {"MURL", cfg_murl}, {"PRXY", cfg_prxy}, {"NETI", cfg_neti}, {"TEMP", cfg_temp},
    {"CAPF", cfg_capf}, {"DBGL", cfg_dbgl}, {"ORGD", cfg_orgd}, {"ORGL", cfg_orgl},
};

// The line without its line end and without blanks at both ends.
static char *trim_line(char *s) {
    str_remove_char(s, '\n');
    str_remove_char(s, '\r');
    str_trim(s);
    return s;
}

int read_cfg(const char *prog_dir) {
    char path[1200];
    snprintf(path, sizeof path, "%sTarvex.cfg", prog_dir ? prog_dir : "");
    // Only a file is read: a pipe or a device of that name would never end.
    FILE *f = plat_path_kind(path) == PATH_FILE ? fopen(path, "rb") : nullptr;
    if (!f) return 0;
    net_install = 1;
    char buf[CFG_LINE_CHARS + 2];
    while (fgets(buf, sizeof buf, f)) {
        // The rest of an over-long line is not a line of its own.
        if (!strchr(buf, '\n') && !feof(f)) {
            int c;
            while ((c = fgetc(f)) != EOF && c != '\n') {
            }
        }
        char *line = trim_line(buf);
        if (strlen(line) < 5 || line[4] != '=') continue;
        for (const auto &k : cfg_keys) {
            if (strncmp(line, k.key, 4) == 0) {
                k.apply(line + 5);
                break;
            }
        }
    }
    fclose(f);
    return 1;
}
