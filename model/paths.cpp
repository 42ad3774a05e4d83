// The program's folders and derived file names: init_fn_paths, the
// writability probes, the numbered-copy name builders and their tests.
#include "model/paths.h"

#include "model/calendar.h"
#include "model/checkout_user.h"
#include "model/load_mode.h"
#include "model/memory.h"
#include "model/term.h"
#include "model/text.h"
#include "model/virtual_host.h"
#include "platform/system.h"
#include "shell/settings.h"

#include <cstdio>
#include <cstring>

// Builds the program's folder and file names and keeps them as heap texts in globals.
// init_fn_paths settles the program and data folders, then base_dir, and derives the other names
// from them. Backup and checkout names go through backup_file_name, which picks the folder and
// calls add_user_suffix before set_path stores the result. The tests for numbered files compare
// with the names last stored in abak_fn and chko_fn, so their answers follow the latest build. The
// extension helpers work on the caller's buffers alone.
unsigned char backup_save;
unsigned char net_install;

char *prog_dir;
char *data_dir;
unsigned char data_dir_from_env;
char *base_dir;
char *config_dir;
char *temp_dir;
char *backup_dir;
unsigned char prog_writable;
char *tut_dir;
char *wmf_fn;
char *inn_fn, *publish_fn;
char *chko_fn;
char *abak_fn;
char support_drive = 'C';
unsigned char last_monthly_month;
int last_daily_day;
unsigned char intraday_count;

// Replaces the heap text held in *slot with a copy of text; returns the text
// held, "" for none.
static const char *keep_text(char **slot, const char *text) {
    str_set(text, slot);
    return *slot ? *slot : "";
}

// Copies a folder into out (size bytes) with a trailing "/".
static void folder_with_slash(const char *folder, char *out, int size) {
    // Two bytes are held back so that the added slash and the terminator still fit.
    str_copy_n(folder, out, size - 2);
    path_end_slash(out);
}

// ---------------------------------------------------------------------------
// Joining and probing
// ---------------------------------------------------------------------------

int probe_writable(const char *path, int remove_after) {
    if (!path || !*path) return 0;
    // Append mode creates a missing file but does not truncate an existing one. With remove_after
    // set, the file is deleted even if it was there before.
    FILE *f = fopen(path, "ab");
    if (!f) return 0;
    long len = ftell(f);
    fclose(f);
    if (remove_after || len <= 0) remove(path);
    return 1;
}

const char *set_path(const char *folder, const char *name, char **slot) {
    char path[PATH_SIZE];
    // Nothing is put between the parts, so the folder must already end in a slash. A null part
    // counts as empty.
    snprintf(path, sizeof path, "%s%s", folder ? folder : "", name ? name : "");
    return keep_text(slot, path);
}

const char *set_user_path(const char *folder, const char *name, char **slot) {
    char n[PATH_SIZE];
    // The name is copied because add_user_suffix edits in place and counts on a buffer of
    // PATH_SIZE bytes.
    snprintf(n, sizeof n, "%s", name ? name : "");
    add_user_suffix(n);
    return set_path(folder, n, slot);
}

void add_user_suffix(char *name) {
    if (!hosted_app || !name) return;
    int len = (int)strlen(name);
    // Needs a dot before the last three characters and at least two characters ahead of it; other
    // names stay unchanged.
    if (len <= 5 || name[len - 4] != '.') return;
    char user[101], digits[101];
    get_checkout_user(user, sizeof user, sched_year);
    int d = 0;
    for (const char *c = user; *c; c++)
        if (is_digit(*c)) digits[d++] = *c;
    digits[d] = 0;
    int number = 0;
    // Stopping once the number passes 99 keeps a long run of digits from overflowing. The suffix
    // uses the digits as text, so a user "desk07" turns "publish.sch" into "publish_07.sch",
    // leading zero included.
    for (int i = 0; i < d && number <= 99; i++) number = number * 10 + (digits[i] - '0');
    if (number < 1 || number > 99) return;
    char ext[5];
    // The extension and its terminator are saved first, since the suffix is written over them.
    memcpy(ext, name + len - 4, 5);
    snprintf(name + len - 4, (size_t)(PATH_SIZE - (len - 4)), "_%s%s", digits, ext);
}

// ---------------------------------------------------------------------------
// init_fn_paths
// ---------------------------------------------------------------------------

// rs.inn in the user's settings folder (beside the data when KAVRI names
// the data folder) and publish.sch in base_dir.
static void derive_base_files() {
    set_path(config_dir && *config_dir && !data_dir_from_env ? config_dir : base_dir, "rs.inn", &inn_fn);
    set_user_path(base_dir, "publish.sch", &publish_fn);
}

// Either argument may be null, which leaves the names that depend on it as an earlier call set
// them.
void init_fn_paths(const char *prog, const char *data) {
    char folder[PATH_SIZE];
    if (prog) {
        folder_with_slash(prog, folder, sizeof folder);
        keep_text(&prog_dir, folder);
        set_path(folder, "tut", &tut_dir);
    }
    support_drive = 'C';
    if (data) {
        folder_with_slash(data, folder, sizeof folder);
        keep_text(&data_dir, folder);
        // The temporary file and the metafile: in the user's cache folder,
        // unless the data folder was named (KAVRI, TEMP), which moves them.
        const char *tmp_folder = temp_dir && *temp_dir ? temp_dir : data_dir;
        set_user_path(tmp_folder, "Tarvex.wmf", &wmf_fn);
        set_user_path(tmp_folder, "Tarvex.tmp", &tmp_fn);
        // The program folder is the package's, never the user's: nothing
        // is written beside the program, so publish.sch and the copies go to
        // the data folder.
        prog_writable = net_install;
        keep_text(&base_dir, data_dir);
    }
    // The names below are all built on base_dir, so without it they are left alone.
    if (!base_dir) return;

    derive_base_files();

    // base_dir is the fallback: the folder from KAVRIBAK replaces it only when a probe file can be
    // created there. backup_file_name uses backup_dir only while backup_save is 2.
    keep_text(&backup_dir, base_dir);
    const char *bak = plat_getenv("KAVRIBAK");
    if (bak && *bak) {
        folder_with_slash(bak, folder, sizeof folder);
        char probe[PATH_SIZE + 16];
        snprintf(probe, sizeof probe, "%skavri.tmp", folder);
        if (probe_writable(probe, 1)) keep_text(&backup_dir, folder);
    }

    autobackup_file_name(0);
    checkout_file_name(0);
    term_printf("init_fn_paths, chko_fn:  %s\n", chko_fn ? chko_fn : "");
}

// ---------------------------------------------------------------------------
// Numbered copies
// ---------------------------------------------------------------------------

const char *backup_file_name(int number, const char *default_name, const char *prefix, char **slot) {
    // Support mode overrides the number and both names. Otherwise number 0 selects the default
    // name, and a year is cut to two digits: 2024 with "backup_" gives "backup_24.sch".
    char name[PATH_SIZE];
    if (support_mode)
        snprintf(name, sizeof name, "TechSupport.sch");
    else if (number)
        snprintf(name, sizeof name, "%s%02d.sch", prefix ? prefix : "", number % 100);
    else
        snprintf(name, sizeof name, "%s", default_name ? default_name : "");
    add_user_suffix(name);
    return set_path(backup_save == 2 ? backup_dir : base_dir, name, slot);
}

const char *checkout_file_name(int year) {
    // Year 0 stands for the plain download name; 2025 gives "checkout_25.sch".
    if (year == 0) return backup_file_name(0, "download.sch", "checkout_", &chko_fn);
    char name[32];
    snprintf(name, sizeof name, "checkout_%02d.sch", year % 100);
    return backup_file_name(0, name, "checkout_", &chko_fn);
}

int backup_month_due() {
    today_day_number();
    // The month itself is returned so that the caller can use it as the copy's number.
    return today_month == last_monthly_month ? 0 : today_month;
}

const char *autobackup_file_name(int number) {
    today_day_number();
    // With several years loaded, a number that is a year of the schedule or later gives way to
    // today's year.
    if (year_count > 1 && number >= first_year) number = today_year;
    if (backup_save != 2) return backup_file_name(number, "autobak.sch", "backup_", &abak_fn);

    char prefix[PATH_SIZE];
    int n = snprintf(prefix, sizeof prefix, "backup_");
    if (acad_sched) n += snprintf(prefix + n, sizeof prefix - (size_t)n, "%d_", sched_year);
    // Only the login word names the copy: a remembered password after it
    // never goes into a file name.
    int word = 0;
    for (size_t i = 0; i < sizeof settings.web_login && settings.web_login[i] && settings.web_login[i] != ' ';
         i++) {
        char c = settings.web_login[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            // The 40 bytes held back leave room for the longest tail added below and the
            // terminator.
            if (n < (int)sizeof prefix - 40) prefix[n++] = c;
            word = 1;
        }
    }
    // The characters added above overwrote the old terminator. In an academic schedule for 2024,
    // the login "ann secret" gives "backup_2024_ann".
    prefix[n] = 0;
    if (word) {
        // Monthly comes before daily, and daily before intraday. Successive calls on 14 March 2025
        // can thus end in "_monthly_25_03", "_daily_14" and "_intraday_01". The state moves on
        // when a name is built, not when a file is written, so an extra call uses up a turn.
        int month = backup_month_due();
        if (month) {
            snprintf(prefix + n, sizeof prefix - (size_t)n, "_monthly_%02d_", today_year % 100);
            last_monthly_month = (unsigned char)month;
            number = month;
        } else if (today_jd != last_daily_day) {
            snprintf(prefix + n, sizeof prefix - (size_t)n, "_daily_");
            number = today_mday;
            last_daily_day = today_jd;
        } else {
            snprintf(prefix + n, sizeof prefix - (size_t)n, "_intraday_");
            // The counter runs from 1 to 10 and then starts again, so the oldest intraday name is
            // reused.
            if (++intraday_count > 10) intraday_count = 1;
            number = intraday_count;
        }
    }
    return backup_file_name(number, "autobak.sch", prefix, &abak_fn);
}

int is_numbered_file(const char *path, const char *name, const char *prefix) {
    if (!path) return 0;
    // The exact name is accepted first, which lets in names without the numbered form, such as
    // "autobak.sch".
    if (name && str_equal_nocase(path, name)) return 1;
    int len = str_len(path), plen = str_len(prefix);
    // Six characters are the two digits and ".sch". The length check also keeps d - plen from
    // pointing before the start of the path.
    if (len < plen + 6 || !str_equal_nocase(path + len - 4, ".sch")) return 0;
    const char *d = path + len - 6;
    return is_digit(d[0]) && is_digit(d[1]) && str_prefix_nocase(prefix, d - plen);
}

int is_checkout_file(const char *path) {
    if (!is_numbered_file(path, chko_fn, "checkout_")) return 0;
    // chko_fn may hold the plain "download.sch", which passes the test above but is not a numbered
    // checkout copy; this second test turns it down.
    return path[0] && str_find_nocase(path + 1, "checkout_") >= 0;
}

int is_autobackup_file(const char *path) {
    return is_numbered_file(path, abak_fn, "backup_");
}

// ---------------------------------------------------------------------------
// Extensions
// ---------------------------------------------------------------------------

// Whether the path ends in "." and three characters after its last "/".
static int has_ext3(const char *path, int len) {
    if (len < 4 || path[len - 4] != '.') return 0;
    // A slash here means the dot belongs to a folder: "x.s/b" has no extension.
    for (int i = len - 3; i < len; i++)
        if (path[i] == '/' || path[i] == '.') return 0;
    return 1;
}

void file_set_extension(char *path, const char *ext, int size) {
    if (!path || size <= 0) return;
    int len = (int)strlen(path);
    // Only a three-character extension is replaced; "a.html" given "sch" becomes "a.html.sch".
    int keep = has_ext3(path, len) ? len - 4 : len;
    if (!ext || !*ext) {
        path[keep] = 0;
        return;
    }
    int elen = (int)strlen(ext);
    // When the result and its terminator would not fit in size bytes, the path stays as it was.
    if (keep + 1 + elen >= size) return;
    path[keep] = '.';
    memcpy(path + keep + 1, ext, (size_t)elen + 1);
}

void file_ext_lower(const char *path, char *out) {
    if (!out) return;
    // out needs four bytes and stays empty when the path is null or has no three-character
    // extension.
    out[0] = 0;
    int len = path ? (int)strlen(path) : 0;
    if (!has_ext3(path, len)) return;
    for (int i = 0; i < 3; i++) {
        out[i] = char_lower(path[len - 3 + i]);
    }
    out[3] = 0;
}
