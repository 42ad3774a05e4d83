// rs.inn: the reader and the writer of the start-up settings file, side by
// side, and the per-user protection of the secrets it holds.
//
// The reader trusts nothing of the file: the header must be whole and right,
// the block whole, and every line is bounded; a file that fails any of this
// changes nothing. The writer writes a sibling file and renames it over
// rs.inn, so that a crash or a full disk never leaves a half-written file.
#include "shell/rsinn.h"

#include "model/calendar.h"
#include "model/text.h"
#include "model/virtual_host.h"
#include "platform/file_facts.h"
#include "platform/system.h"
#include "shell/config.h"
#include "model/paths.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "web/hosted.h"
#include "web/ntlm.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

char admin_pwd[ADMIN_PWD_SIZE];

static const int LINE_MAX_CHARS = 210; // the longest line the reader takes

// Copies at most size-1 characters and terminates.
static void copy_bounded(const char *src, char *dst, int size) {
    str_copy_n(src, dst, size - 1);
}

static uint32_t get_le32(const unsigned char *p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static void put_le32(unsigned char *p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = (unsigned char)(v >> (8 * i));
}

// ---------------------------------------------------------------------------
// Per-user protection
//
// A 32-byte key is made once per user from the system's random source and kept
// in "<data home>/tarvex/rs.key", readable by that user alone. A secret is
// enciphered with ChaCha20 under that key and a fresh 12-byte nonce, after a
// 4-byte check mark that tells a wrong key from the right one. The form is
// "~1", the nonce in hex and the enciphered bytes in hex.
// ---------------------------------------------------------------------------

static const char PROTECT_PREFIX[] = "~1";
static const char PROTECT_MARK[] = "TVX1";
static const int KEY_BYTES = 32, NONCE_BYTES = 12;

static uint32_t rotl(uint32_t v, int n) {
    return v << n | v >> (32 - n);
}

#define QUARTER(a, b, c, d)                                                                                  \
    a += b, d ^= a, d = rotl(d, 16), c += d, b ^= c, b = rotl(b, 12), a += b, d ^= a, d = rotl(d, 8),        \
                    c += d, b ^= c, b = rotl(b, 7)

// XORs n bytes with the ChaCha20 keystream of key and nonce from block 1 on.
static void chacha20_xor(const unsigned char *key, const unsigned char *nonce, unsigned char *data, int n) {
    uint32_t st[16] = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
    for (int i = 0; i < 8; i++) st[4 + i] = get_le32(key + 4 * i);
    st[12] = 1;
    for (int i = 0; i < 3; i++) st[13 + i] = get_le32(nonce + 4 * i);
    for (int off = 0; off < n; off += 64, st[12]++) {
        uint32_t x[16];
        memcpy(x, st, sizeof x);
        for (int r = 0; r < 10; r++) {
            QUARTER(x[0], x[4], x[8], x[12]);
            QUARTER(x[1], x[5], x[9], x[13]);
            QUARTER(x[2], x[6], x[10], x[14]);
            QUARTER(x[3], x[7], x[11], x[15]);
            QUARTER(x[0], x[5], x[10], x[15]);
            QUARTER(x[1], x[6], x[11], x[12]);
            QUARTER(x[2], x[7], x[8], x[13]);
            QUARTER(x[3], x[4], x[9], x[14]);
        }
        unsigned char ks[64];
        for (int i = 0; i < 16; i++) put_le32(ks + 4 * i, x[i] + st[i]);
        for (int i = 0; i < 64 && off + i < n; i++) data[off + i] ^= ks[i];
    }
}
#undef QUARTER

// Fills buf with n bytes from the system's random source; 1 on success.
static int random_bytes(unsigned char *buf, int n) {
    try {
        std::random_device rd;
        for (int i = 0; i < n; i++) buf[i] = (unsigned char)(rd() & 0xff);
        return 1;
    } catch (...) {
        return 0;
    }
}

// The user's key, made on first use (make set); 1 when it is in key.
static int user_key(unsigned char *key, int make) {
    char home[1024];
    if (!plat_data_home(home, sizeof home)) return 0;
    char dir[1100], path[1200];
    snprintf(dir, sizeof dir, "%s/tarvex", home);
    snprintf(path, sizeof path, "%s/rs.key", dir);
    FILE *f = fopen(path, "rb");
    if (f) {
        int ok = fread(key, 1, KEY_BYTES, f) == (size_t)KEY_BYTES;
        fclose(f);
        return ok;
    }
    if (!make) return 0;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    // Created empty and closed to others before the key goes in.
    f = fopen(path, "wbx");
    if (!f) return 0;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    int ok = !ec && random_bytes(key, KEY_BYTES) && fwrite(key, 1, KEY_BYTES, f) == (size_t)KEY_BYTES;
    if (fclose(f) != 0) ok = 0;
    if (!ok) fs::remove(path, ec);
    return ok;
}

static int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int protect_secret(const char *text, char *out, int size) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    int n = text ? (int)strlen(text) : 0;
    int plain_len = 4 + n;
    int need = 2 + 2 * (NONCE_BYTES + plain_len) + 1;
    if (n == 0 || need > size || plain_len > 512) return 0;
    unsigned char key[KEY_BYTES], nonce[NONCE_BYTES], buf[512];
    if (!user_key(key, 1) || !random_bytes(nonce, NONCE_BYTES)) return 0;
    memcpy(buf, PROTECT_MARK, 4);
    memcpy(buf + 4, text, (size_t)n);
    chacha20_xor(key, nonce, buf, plain_len);
    int pos = snprintf(out, (size_t)size, "%s", PROTECT_PREFIX);
    for (int i = 0; i < NONCE_BYTES; i++) pos += snprintf(out + pos, (size_t)(size - pos), "%02x", nonce[i]);
    for (int i = 0; i < plain_len; i++) pos += snprintf(out + pos, (size_t)(size - pos), "%02x", buf[i]);
    memset(key, 0, sizeof key);
    memset(buf, 0, sizeof buf);
    return 1;
}

int unprotect_secret(const char *form, char *out, int size) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!form || strncmp(form, PROTECT_PREFIX, 2) != 0) return 0;
    const char *hex = form + 2;
    int hex_len = (int)strlen(hex);
    if (hex_len % 2 || hex_len / 2 < NONCE_BYTES + 4 || hex_len / 2 > NONCE_BYTES + 512) return 0;
    unsigned char bytes[NONCE_BYTES + 512];
    for (int i = 0; i < hex_len / 2; i++) {
        int hi = hex_value(hex[2 * i]), lo = hex_value(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return 0;
        bytes[i] = (unsigned char)(hi << 4 | lo);
    }
    unsigned char key[KEY_BYTES];
    if (!user_key(key, 0)) return 0;
    unsigned char *plain = bytes + NONCE_BYTES;
    int plain_len = hex_len / 2 - NONCE_BYTES;
    chacha20_xor(key, bytes, plain, plain_len);
    memset(key, 0, sizeof key);
    int ok = memcmp(plain, PROTECT_MARK, 4) == 0 && plain_len - 4 < size &&
             memchr(plain + 4, 0, (size_t)(plain_len - 4)) == nullptr;
    if (ok) {
        memcpy(out, plain + 4, (size_t)(plain_len - 4));
        out[plain_len - 4] = 0;
    }
    memset(bytes, 0, sizeof bytes);
    return ok;
}

void maad_legacy_decode(char *text) {
    if (!text) return;
    for (int i = 0; text[i]; i++) text[i] = (char)(i % 2 == 0 ? text[i] + 1 : text[i] - 1);
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// Reads one line of at most max-1 characters into buf without its LF and CR;
// the rest of a longer line is skipped. Returns 0 at the end of the file.
static int read_line(FILE *f, char *buf, int max) {
    int n = 0, c, any = 0;
    while ((c = fgetc(f)) != EOF) {
        any = 1;
        if (c == '\n') break;
        if (c == '\r' || c == 0) continue;
        if (n < max - 1) buf[n++] = (char)c;
    }
    buf[n] = 0;
    return any;
}

// Takes one "MRF =" line into the next free slot when its file still opens.
static void take_recent_line(const char *line, int *slot) {
    if (*slot >= MAX_RECENT) return;
    const char *p = line + 5;
    long day = 0;
    while (*p >= '0' && *p <= '9') {
        if (day < 100000000) day = day * 10 + (*p - '0');
        p++;
    }
    const char *blank = strchr(line + 5, ' ');
    if (!blank || !blank[1]) return;
    const char *path = blank + 1;
    // A pipe or a device would keep the start waiting at the open.
    FILE *probe = plat_path_kind(path) == PATH_FILE ? fopen(path, "rb") : nullptr;
    if (!probe) return;
    fclose(probe);
    copy_bounded(path, recent_fns[*slot], RECENT_PATH);
    recent_days[*slot] = (int)day;
    (*slot)++;
}

// Puts a remembered web password back behind the login word.
static void take_login_password(const char *form) {
    if (settings.remember_pwd != 1) return;
    char pwd[sizeof settings.web_login];
    if (!unprotect_secret(form, pwd, (int)sizeof pwd)) return;
    char login[sizeof settings.web_login];
    copy_bounded(settings.web_login, login, (int)sizeof login);
    char *blank = strchr(login, ' ');
    if (blank) *blank = 0;
    if (!login[0]) return;
    char joined[2 * sizeof settings.web_login + 2];
    snprintf(joined, sizeof joined, "%s %s", login, pwd);
    // A login and password that no longer fit the field are not cut in half.
    if (strlen(joined) < sizeof settings.web_login)
        copy_bounded(joined, settings.web_login, sizeof settings.web_login);
    memset(pwd, 0, sizeof pwd);
    memset(joined, 0, sizeof joined);
}

int read_rs_inn_file(const char *path) {
    if (!path || !*path) return 0;
    FILE *f = plat_path_kind(path) == PATH_FILE ? fopen(path, "rb") : nullptr;
    if (!f) return 0;
    unsigned char head[8];
    static unsigned char block[SETTINGS_SIZE];
    if (fread(head, 1, 8, f) != 8) return fclose(f), 0;
    uint32_t magic = get_le32(head), n = get_le32(head + 4);
    if (magic != (uint32_t)RS_INN_MAGIC || n < (uint32_t)SETTINGS_MIN_SIZE || n > (uint32_t)SETTINGS_SIZE)
        return fclose(f), 0;
    if (fread(block, 1, n, f) != n) return fclose(f), 0;
    memcpy(&settings, block, n);

    // The lines: recent files, then the protected passwords.
    for (int i = 0; i < MAX_RECENT; i++) recent_fns[i][0] = 0, recent_days[i] = 0;
    char line[LINE_MAX_CHARS + 1];
    int slot = 0;
    while (read_line(f, line, (int)sizeof line)) {
        if (strncmp(line, "MRF =", 5) == 0) {
            take_recent_line(line, &slot);
        } else if (strncmp(line, "MAAD=", 5) == 0) {
            const char *value = line + 5;
            if (value[0] == PROTECT_PREFIX[0]) {
                unprotect_secret(value, admin_pwd, ADMIN_PWD_SIZE);
            } else {
                copy_bounded(value, admin_pwd, ADMIN_PWD_SIZE);
                maad_legacy_decode(admin_pwd);
            }
        } else if (strncmp(line, "LOPW=", 5) == 0) {
            take_login_password(line + 5);
        } else if (strncmp(line, "PXUS=", 5) == 0) {
            copy_bounded(line + 5, proxy_user, (int)sizeof proxy_user);
        } else if (strncmp(line, "PXPW=", 5) == 0 && line[5] == PROTECT_PREFIX[0]) {
            // Only a protected form is taken: the password is never kept in the clear.
            copy_bounded(line + 5, proxy_pwd_form, (int)sizeof proxy_pwd_form);
        }
    }
    memset(line, 0, sizeof line);
    fclose(f);
    return 1;
}

void apply_start_rules() {
    if (settings.legacy_tz[0]) {
        settings.tz_letters[0] = (char)settings.legacy_tz[0];
        settings.tz_letters[1] = (char)settings.legacy_tz[1];
        settings.tz_letters[2] = 0;
        settings.legacy_tz[0] = 0;
    }
    if (settings.remember_pwd == 0) {
        memset(admin_pwd, 0, sizeof admin_pwd);
        char *blank = (char *)memchr(settings.web_login, ' ', sizeof settings.web_login);
        if (blank)
            memset(blank, 0, sizeof settings.web_login - (size_t)(blank - settings.web_login));
        else
            memset(settings.web_login, 0, sizeof settings.web_login);
    }
    if (cfg_proxy_set) {
        memset(settings.proxy_text, 0, sizeof settings.proxy_text);
        str_copy_n(cfg_proxy, settings.proxy_text, 120);
        cfg_proxy[0] = 0;
        cfg_proxy_set = 0;
    }
}

// A network install's shared copy: the folder "tarvex" at the root of the
// system drive, which on this platform is the user's home folder.
static int read_shared_rs_inn() {
    const char *home = plat_getenv("HOME");
    if (!home || !*home) return 0;
    char path[PATH_SIZE];
    if (snprintf(path, sizeof path, "%s/tarvex/rs.inn", home) >= (int)sizeof path) return 0;
    return read_rs_inn_file(path);
}

int read_rs_inn() {
    if (is_virtual_app_host()) return 0;
    if (read_rs_inn_file(inn_fn)) return 1;
    FILE *f = inn_fn && plat_path_kind(inn_fn) == PATH_FILE ? fopen(inn_fn, "rb") : nullptr;
    if (f) return fclose(f), 0; // there, but not a settings file
    return net_install ? read_shared_rs_inn() : 0;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// Why the last write of rs.inn failed, for the user's message.
static char write_error[200];

// Says why a write failed, from errno (a full disk is the common case).
static void note_write_error(int err) {
    if (err == ENOSPC || err == EDQUOT)
        copy_bounded("The disk is full.", write_error, (int)sizeof write_error);
    else if (err == EACCES || err == EPERM || err == EROFS)
        copy_bounded("You may not write there.", write_error, (int)sizeof write_error);
    else
        snprintf(write_error, sizeof write_error, "%s.", strerror(err ? err : EIO));
}

// Whether rs.inn may be written at path: not a folder or another thing that
// is no file, not a read-only file the user keeps as it is, in a folder
// that is there.
static int may_write_at(const char *path) {
    namespace fs = std::filesystem;
    int kind = plat_path_kind(path);
    const char *why = nullptr;
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (kind == PATH_FOLDER)
        why = "A folder of that name is in the way.";
    else if (kind == PATH_OTHER)
        why = "Something that is not a file is in the way.";
    else if (kind == PATH_FILE && plat_file_read_only(path))
        why = "The file is read-only.";
    else if (!folder.empty() && !fs::is_directory(folder, ec))
        why = "Its folder is missing.";
    if (why) copy_bounded(why, write_error, (int)sizeof write_error);
    return why ? 0 : 1;
}

int write_rs_inn_file(const char *path, int today) {
    write_error[0] = 0;
    if (!path || !*path) return 0;
    if (settings.remember_pwd == 2) settings.remember_pwd = 0;
    if (!may_write_at(path)) return 0;

    // The block as stored: the web login without its password part, which is
    // written protected below when the user asked to remember it.
    static settings_rec stored;
    stored = settings;
    char login_pwd[sizeof settings.web_login] = "";
    char *blank = (char *)memchr(stored.web_login, ' ', sizeof stored.web_login);
    if (blank) {
        copy_bounded(blank + 1, login_pwd, (int)sizeof login_pwd);
        memset(blank, 0, sizeof stored.web_login - (size_t)(blank - stored.web_login));
    }

    char tmp[PATH_SIZE + 8];
    if (snprintf(tmp, sizeof tmp, "%s.new", path) >= (int)sizeof tmp) {
        copy_bounded("The path is too long.", write_error, (int)sizeof write_error);
        return 0;
    }
    FILE *f = fopen(tmp, "wb");
    if (!f) {
        note_write_error(errno);
        return 0;
    }
    unsigned char head[8];
    put_le32(head, RS_INN_MAGIC);
    put_le32(head + 4, SETTINGS_SIZE);
    int ok = fwrite(head, 1, 8, f) == 8 && fwrite(&stored, 1, SETTINGS_SIZE, f) == (size_t)SETTINGS_SIZE &&
             fputs("\n \n \n", f) >= 0;
    for (int i = 0; ok && i < MAX_RECENT; i++) {
        if (!recent_fns[i][0] || today - recent_days[i] >= RECENT_KEEP_DAYS) continue;
        ok = fprintf(f, "MRF =%d %s\n", recent_days[i], recent_fns[i]) > 0;
    }
    char form[2 * (ADMIN_PWD_SIZE + 32)];
    if (ok && admin_pwd[0] && settings.remember_pwd == 1 && protect_secret(admin_pwd, form, (int)sizeof form))
        ok = fprintf(f, "MAAD=%s\n", form) > 0;
    if (ok && login_pwd[0] && settings.remember_pwd == 1 && protect_secret(login_pwd, form, (int)sizeof form))
        ok = fprintf(f, "LOPW=%s\n", form) > 0;
    // The proxy account: its name, and its password in the protected form only.
    if (ok && proxy_user[0] && proxy_pwd_form[0] == PROTECT_PREFIX[0])
        ok = fprintf(f, "PXUS=%s\nPXPW=%s\n", proxy_user, proxy_pwd_form) > 0;
    memset(login_pwd, 0, sizeof login_pwd);
    memset(form, 0, sizeof form);
    // A full disk may show only when the buffered rest is flushed.
    if (ok && fflush(f) != 0) ok = 0;
    int err = ok ? 0 : errno;
    if (fclose(f) != 0 && ok) ok = 0, err = errno;
    if (ok && rename(tmp, path) != 0) ok = 0, err = errno;
    if (!ok) {
        note_write_error(err);
        remove(tmp);
    }
    return ok;
}

const char *rs_inn_write_error() {
    return write_error;
}

int write_rs_inn() {
    if (hosted_app) return 0;
    if (write_rs_inn_file(inn_fn, today_day_number())) return 1;
    // The session's settings do not go without a word.
    char text[PATH_SIZE + 400];
    snprintf(text, sizeof text,
             "Your settings could not be saved in\r%s\r\r%s\r\rThe next start uses the settings saved "
             "before.",
             inn_fn ? inn_fn : "", write_error[0] ? write_error : "The file cannot be written.");
    msg_ok(text);
    return 0;
}
