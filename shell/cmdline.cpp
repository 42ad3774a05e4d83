// The command line and check_parms, the first work of the program: where it
// lives, Tarvex.cfg, the data folder, the derived paths, then the options.
#include "shell/cmdline.h"

#include "model/memory.h"
#include "model/names.h"
#include "model/term.h"
#include "model/text.h"
#include "model/virtual_host.h"
#include "platform/system.h"
#include "shell/browser.h"
#include "shell/config.h"
#include "model/paths.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "web/browser_seam.h"
#include "web/hosted.h"
#include "web/hosts.h"
#include "web/ntlm.h"
#include "web/operations.h"
#include "web/transport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

char cmd_files[MAX_CMD_FILES][PATH_SIZE];
int cmd_file_count;
char ofa_account[CMDLINE_CHARS + 1];
unsigned char oplog_on;
unsigned char setup_opt;
unsigned char local_opt;
char dbg_env[8];

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

// "dbg": the option text, cut to 7 characters and upper-cased, is an
// environment assignment ("DBG=1" sets DBG to 1; "DBG=" removes it).
static void opt_dbg(const char *text) {
    str_copy_n(text, dbg_env, (int)sizeof dbg_env - 1);
    str_upper(dbg_env);
    char *eq = strchr(dbg_env, '=');
    if (!eq) return;
    char name[8];
    snprintf(name, sizeof name, "%.*s", (int)(eq - dbg_env), dbg_env);
    plat_setenv(name, eq[1] ? eq + 1 : nullptr);
}

// "ofa": run as the hosted edition, optionally for an account.
static void opt_ofa(const char *text) {
    if (!is_virtual_app_host()) plat_setenv("CAMEYO_VIRTUALAPP", "Pemb");
    const char *eq = strchr(text, '=');
    if (!eq || !eq[1]) return;
    snprintf(ofa_account, sizeof ofa_account, "%s", eq + 1);
    decode_char_escapes(ofa_account);
    settings.file_locking = 0;
    if (str_equal_nocase(ofa_account, "zq") || str_equal_nocase(ofa_account, "vq")) {
        oplog_on = 1;
        open_dbgf_forced();
        term_printf("oplogfi in check_parms / -ofa=%s\n", ofa_account);
    }
}

static void opt_lcl(const char *) {
    local_opt = 1;
}
static void opt_setup(const char *) {
    setup_opt = 1;
}

static const struct {
    const char *name;
    void (*apply)(const char *text); // text: the option without its dash
} options[] = {
    {"dbg", opt_dbg},
    {"ofa", opt_ofa},
    {"lcl", opt_lcl},
    {"setup", opt_setup},
};

static void take_option(const char *text) {
    for (const auto &o : options) {
        if (str_prefix_nocase(o.name, text)) {
            o.apply(text);
            return;
        }
    }
}

static void take_path(char *path) {
    if (cmd_file_count >= MAX_CMD_FILES) return;
    if (path[0] == '"') memmove(path, path + 1, strlen(path));
    int n = (int)strlen(path);
    if (n > 0 && path[n - 1] == '"') path[--n] = 0;
    if (!n) return;
    snprintf(cmd_files[cmd_file_count++], PATH_SIZE, "%s", path);
}

// ---------------------------------------------------------------------------
// The tokenizer
// ---------------------------------------------------------------------------

void parse_cmdline(const char *cmdline) {
    // Each start reads its own command line: nothing of an earlier one stays.
    cmd_file_count = 0;
    ofa_account[0] = 0;
    oplog_on = setup_opt = local_opt = 0;
    dbg_env[0] = 0;
    char line[CMDLINE_CHARS + 1];
    snprintf(line, sizeof line, "%s", cmdline ? cmdline : "");
    char tok[CMDLINE_CHARS + 1];
    const char *p = line;
    while (*p) {
        while (*p == ' ') p++;
        if (!*p) break;
        int n = 0, is_option = 0;
        if (*p == '"' || *p == '\'') {
            char quote = *p++;
            while (*p && *p != quote) tok[n++] = *p++;
            if (*p == quote) p++;
        } else if (*p == '-' || *p == '/') {
            const char *end = p;
            while (*end && *end != ' ') end++;
            size_t span = end > p + 1 ? (size_t)(end - p - 1) : 0;
            const char *inner = (const char *)memchr(p + 1, '/', span);
            if (*p == '/' && inner)
                end = p + strlen(p); // an absolute path
            else
                is_option = 1;
            while (p < end) tok[n++] = *p++;
        } else {
            while (*p) tok[n++] = *p++;
        }
        tok[n] = 0;
        if (is_option)
            take_option(tok + 1);
        else
            take_path(tok);
    }
}

int cmdline_from_args(int argc, const char *const *argv, char *out, int size) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    int len = 0;
    for (int i = 0; i < argc && argv && argv[i]; i++) {
        const char *a = argv[i];
        int bare = (a[0] == '-' || (a[0] == '/' && !strchr(a + 1, '/'))) && !strchr(a, ' ');
        const char *quote = bare ? "" : strchr(a, '"') ? "'" : "\"";
        int w = snprintf(out + len, (size_t)(size - len), "%s%s%s%s", len ? " " : "", quote, a, quote);
        if (w < 0 || w >= size - len) {
            out[len] = 0; // an argument that does not fit is left out whole
            break;
        }
        len += w;
    }
    return len;
}

// ---------------------------------------------------------------------------
// check_parms
// ---------------------------------------------------------------------------

// The folder "tarvex" under one of the user's base folders (home_of), made
// when missing; 1 when it is there.
static int user_folder(int (*home_of)(char *, int), char *out, int size) {
    char home[PATH_SIZE];
    if (!home_of(home, sizeof home)) return 0;
    // A base folder too long for the folder's path gives no folder.
    if (snprintf(out, (size_t)size, "%s/tarvex", home) >= size) return 0;
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    return std::filesystem::is_directory(out, ec);
}

// A folder that TEMP or TMP names, when it is there (a name of a folder
// that is gone is skipped, as a missing variable is).
static int named_folder(const char *var, char *out, int size) {
    const char *v = plat_getenv(var);
    if (!v || !*v) return 0;
    std::error_code ec;
    if (!std::filesystem::is_directory(v, ec)) {
        term_printf("check_parms: %s names no folder: %s\n", var, v);
        return 0;
    }
    snprintf(out, (size_t)size, "%s", v);
    return 1;
}

// The data folder: KAVRI (APPDATA on the Wine-based host), else TEMP, else TMP,
// else the user's own data folder, else the system's temporary folder. Only
// the user's own data folder keeps the temporary files apart, in the user's
// cache folder; rs.inn goes to the user's settings folder.
static void choose_data_folder(int wine_host, char *out, int size) {
    char folder[PATH_SIZE];
    str_free(&config_dir);
    str_free(&temp_dir);
    if (user_folder(plat_config_home, folder, sizeof folder)) {
        path_end_slash(folder);
        str_set(folder, &config_dir);
    }
    const char *v = plat_getenv(wine_host ? "APPDATA" : "KAVRI");
    if (wine_host) net_install = 1;
    if (v && *v) {
        data_dir_from_env = 1;
        snprintf(out, (size_t)size, "%s", v);
        return;
    }
    if (named_folder("TEMP", out, size) || named_folder("TMP", out, size)) return;
    if (user_folder(plat_data_home, out, size)) {
        if (user_folder(plat_cache_home, folder, sizeof folder)) {
            path_end_slash(folder);
            str_set(folder, &temp_dir);
        }
    } else if (!plat_temp_dir(out, size))
        snprintf(out, (size_t)size, "/tmp");
}

void check_parms(const char *cmdline) {
    char prog[PATH_SIZE];
    plat_program_path(prog, sizeof prog);
    char *slash = strrchr(prog, '/');
    if (slash)
        slash[1] = 0;
    else
        prog[0] = 0;

    int wine_host = is_virtual_app_host() && virtual_host_home();
    read_cfg(prog);
    // The web client sends to the configuration's server and reads the
    // proxy password through the program's secret protection.
    custom_server = server_host, custom_server_size = (int)sizeof server_host;
    proxy_pwd_reader = unprotect_secret;
    proxy_pwd_protect = protect_secret, proxy_account_prompt = ask_proxy_login;
    browser_launch_hook = browser_launch, help_page_hook = open_help_page_web, escape_plus_hook = escape_plus;

    char data[PATH_SIZE];
    choose_data_folder(wine_host, data, sizeof data);

    int was_hosted = is_virtual_app_host();
    init_fn_paths(prog, data);
    parse_cmdline(cmdline);

    // The ofa option made this a hosted session: the user suffixes apply.
    if (!was_hosted && is_virtual_app_host()) {
        hosted_app++;
        init_fn_paths(prog, data);
        hosted_app--;
    }
}
