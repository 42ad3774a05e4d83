// The debug log: term_printf with its own printf, the 120-line ring, the
// choice of the log file's path, and the developer-machine test.
//
// This platform has no drive letters. Where the log's path names the root
// folder of a drive ("C:\", or the letter a DBG value begins with), the
// user's home folder stands for it, whatever the letter.
#include "model/term.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "model/memory.h"
#include "model/objects.h"
#include "model/text.h"
#include "model/tmp_file.h"
#include "model/virtual_host.h"
#include "platform/input.h"
#include "platform/queue.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/settings.h"

FILE *dbgf;
char *dbgf_path;
unsigned char term_off;
unsigned char term_no_ring;
unsigned char term_no_file;
win_rec *term_hwnd;
void (*term_repaint_hook)();
char term_ring[TERM_LINES][TERM_LINE_SIZE];
int term_line;

const char *dev_machine_user = "";
const char *dev_machine_domain = "";
const char *dev_machine_file = "";

namespace {

const char *const LOG_NAME = "tarvex.dbg";
const int LINE_MAX_CHARS = 1795; // a longer line is cut
const int TEXT_ARG_MAX = 600;    // a longer text argument is written cut
const int CONV_MAX = 9;          // characters kept of one conversion

// Appends n bytes of s to the line buffer, cutting at its end.
void put(char *line, int *len, const char *s, int n) {
    if (n > LINE_MAX_CHARS - *len) n = LINE_MAX_CHARS - *len;
    if (n <= 0) return;
    memcpy(line + *len, s, n);
    *len += n;
    line[*len] = 0;
}

int is_conversion_end(char c) {
    return strchr("dixucsgf% ", c) != nullptr;
}

// Flags, width and precision that are passed on to the system's formatting;
// anything else in a conversion ('*', the length letters) is dropped so
// that the argument read always matches the conversion.
int is_passed_flag(char c) {
    return strchr("-+#0123456789.", c) != nullptr;
}

// The width of an integer argument, from the length letters of its
// conversion: "l" a long, "ll", "j" and "q" a long long, "z" a size_t,
// none (or "h") an int.
enum int_width { ARG_INT, ARG_LONG, ARG_LLONG, ARG_SIZE };

int_width conversion_width(const char *conv, int n) {
    int longs = 0;
    for (int i = 0; i < n; i++) {
        if (conv[i] == 'l') longs++;
        if (conv[i] == 'j' || conv[i] == 'q') longs = 2;
        if (conv[i] == 'z' || conv[i] == 't') return ARG_SIZE;
    }
    return longs >= 2 ? ARG_LLONG : longs == 1 ? ARG_LONG : ARG_INT;
}

// Formats one integer argument of the given width; c is d, i, x or u.
int format_int(char *out, size_t size, char *spec, int k, char c, int_width width, va_list *ap) {
    spec[k++] = 'l';
    spec[k++] = 'l';
    spec[k++] = c == 'i' ? 'd' : c;
    spec[k] = 0;
    bool is_signed = c == 'd' || c == 'i';
    long long sv = 0;
    unsigned long long uv = 0;
    switch (width) {
    case ARG_INT:
        sv = va_arg(*ap, int);
        uv = (unsigned)sv;
        break;
    case ARG_LONG:
        sv = va_arg(*ap, long);
        uv = (unsigned long)sv;
        break;
    case ARG_LLONG:
        sv = va_arg(*ap, long long);
        uv = (unsigned long long)sv;
        break;
    case ARG_SIZE:
        uv = va_arg(*ap, size_t);
        sv = (long long)uv;
        break;
    }
    return is_signed ? snprintf(out, size, spec, sv) : snprintf(out, size, spec, uv);
}

// Formats fmt into line (NUL-ended, at most LINE_MAX_CHARS characters);
// returns the length.
int format_line(char *line, const char *fmt, va_list *ap) {
    int len = 0;
    line[0] = 0;
    for (const char *p = fmt; *p;) {
        if (*p != '%' || !p[1]) {
            put(line, &len, p, 1);
            p++;
            continue;
        }
        p++;
        char conv[CONV_MAX + 1];
        int n = 0;
        char c = 0;
        while (*p) {
            c = (char)(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
            p++;
            if (is_conversion_end(c)) break;
            if (n < CONV_MAX - 1) conv[n++] = c;
            c = 0;
        }
        if (!c) break; // the format ended inside a conversion
        char spec[CONV_MAX + 5];
        int k = 0;
        spec[k++] = '%';
        for (int i = 0; i < n; i++)
            if (is_passed_flag(conv[i])) spec[k++] = conv[i];
        char out[LINE_MAX_CHARS + 1];
        int w = 0;
        switch (c) {
        case 'd':
        case 'i':
        case 'x':
        case 'u':
            w = format_int(out, sizeof out, spec, k, c, conversion_width(conv, n), ap);
            break;
        case 'c':
            spec[k++] = c;
            spec[k] = 0;
            w = snprintf(out, sizeof out, spec, va_arg(*ap, int));
            break;
        case 's': {
            spec[k++] = 's';
            spec[k] = 0;
            const char *s = va_arg(*ap, const char *);
            char cut[TEXT_ARG_MAX + 1];
            if (!s) s = "";
            size_t sl = strlen(s);
            if (sl >= (size_t)TEXT_ARG_MAX) {
                memcpy(cut, s, TEXT_ARG_MAX);
                cut[TEXT_ARG_MAX] = 0;
                s = cut;
            }
            w = snprintf(out, sizeof out, spec, s);
            break;
        }
        case 'f':
        case 'g':
            spec[k++] = c;
            spec[k] = 0;
            w = snprintf(out, sizeof out, spec, va_arg(*ap, double));
            break;
        default: // '%' or a blank: written as itself
            out[0] = c;
            w = 1;
            break;
        }
        if (w > (int)sizeof out - 1) w = (int)sizeof out - 1;
        if (w > 0) put(line, &len, out, w);
    }
    return len;
}

// The folder that stands for the root of a drive (see the file's head).
int drive_root(char letter, char *buf, int size) {
    (void)letter;
    const char *home = plat_getenv("HOME");
    if (!home || !*home) return 0;
    return snprintf(buf, size, "%s", home) < size;
}

// Opens path for writing (emptying it); remembers the path tried last.
int try_open(const char *path, char *last, int size) {
    snprintf(last, size, "%s", path);
    dbgf = fopen(path, "wb");
    if (!dbgf) return 0;
    fputs(" \n", dbgf);
    return 1;
}

int try_in_folder(const char *folder, const char *name, char *last, int size) {
    char path[1024];
    int n = str_len(folder);
    const char *sep = n && folder[n - 1] == '/' ? "" : "/";
    if (snprintf(path, sizeof path, "%s%s%s", folder, sep, name) >= (int)sizeof path) return 0;
    return try_open(path, last, size);
}

int try_drive(char letter, const char *name, char *last, int size) {
    char root[1024];
    if (!drive_root(letter, root, sizeof root)) return 0;
    return try_in_folder(root, name, last, size);
}

int is_drive_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

int term_printf(const char *fmt, ...) {
    if (term_off || !fmt) return 0;
    char line[LINE_MAX_CHARS + 1];
    va_list ap;
    va_start(ap, fmt);
    int len = format_line(line, fmt, &ap);
    va_end(ap);

    if (!term_no_ring) term_line = (term_line + 1) % TERM_LINES;
    if (dbgf && !term_no_file) {
        fwrite(line, 1, len, dbgf);
        fflush(dbgf);
    }
    if (len > 0 && (line[len - 1] == '\r' || line[len - 1] == '\n')) line[--len] = 0;
    if (len > TERM_LINE_CHARS) line[len = TERM_LINE_CHARS] = 0;
    if (!term_no_ring) {
        memcpy(term_ring[term_line], line, len + 1);
        if (term_hwnd && term_repaint_hook) term_repaint_hook();
    }
    return 0;
}

int open_dbgf() {
    if (dbgf) return 0;
    const char *dbg = plat_getenv("DBG");
    if (!dbg && !(settings.dbg_force & 2)) return 0;

    char last[1024] = "";
    int open = 0;
    int hosted = is_virtual_app_host();
    if (hosted) {
        const char *wine_home = virtual_host_home();
        if (wine_home && !is_dev_machine()) {
            // The Wine-based host's drive Z: is this system's root folder.
            open = try_open("/opt/windows/drive_c/Tarvex/tarvex.dbg", last, sizeof last);
            term_printf("olf A:  %s\n", last);
        } else if (!wine_home) {
            open = try_drive('C', "tarvex/tarvex.dbg", last, sizeof last);
        } else {
            open = try_in_folder(wine_home, LOG_NAME, last, sizeof last);
        }
    }
    if (!open) {
        char letter = is_dev_machine() ? 'F' : support_drive;
        if (dbg && is_drive_letter(dbg[0])) letter = dbg[0];
        open = try_drive(letter, LOG_NAME, last, sizeof last);
    }
    if (!open && !hosted && base_dir && *base_dir)
        open = try_in_folder(base_dir, LOG_NAME, last, sizeof last);
    if (!open && tmp_fn && *tmp_fn) {
        // The temporary file's name with the extension "dbg".
        char path[1024];
        int n = snprintf(path, sizeof path, "%s", tmp_fn);
        if (n < (int)sizeof path) {
            char *dot = strrchr(path, '.');
            char *slash = strrchr(path, '/');
            if (dot && (!slash || dot > slash)) *dot = 0;
            size_t l = strlen(path);
            if (l + 5 < sizeof path) {
                memcpy(path + l, ".dbg", 5);
                open = try_open(path, last, sizeof last);
            }
        }
    }
    unsigned char off = term_off;
    term_off = 0;
    term_printf("TMP=%s (%d)\n", last, open);
    term_off = off;
    if (open) {
        local_free(dbgf_path);
        size_t l = strlen(last);
        dbgf_path = (char *)local_alloc(l + 1);
        if (dbgf_path) memcpy(dbgf_path, last, l + 1);
    }
    return open;
}

int open_dbgf_forced() {
    unsigned char keep = settings.dbg_force;
    settings.dbg_force |= 2;
    int r = open_dbgf();
    settings.dbg_force = keep;
    return r;
}

void close_dbgf() {
    if (dbgf) fclose(dbgf);
    dbgf = nullptr;
}

const char *term_ring_line(int age) {
    if (age < 0 || age >= TERM_LINES) return "";
    return term_ring[(term_line - age + TERM_LINES) % TERM_LINES];
}

void terminal_clear() {
    memset(term_ring, 0, sizeof term_ring);
    term_line = 0;
    if (term_hwnd && term_repaint_hook) term_repaint_hook();
}

int is_dev_machine() {
    if (!dev_machine_user[0] || !dev_machine_domain[0] || !dev_machine_file[0]) return 0;
    const char *user = plat_getenv("USERNAME");
    const char *domain = plat_getenv("USERDOMAIN");
    if (!user || !domain) return 0;
    if (!str_equal_nocase(user, dev_machine_user) || !str_equal_nocase(domain, dev_machine_domain)) return 0;
    FILE *f = fopen(dev_machine_file, "rb");
    if (!f) return 0;
    fclose(f);
    return 1;
}

// ==== Waiting on the keyboard and the mouse ====

namespace {

const int KEY_DOWN_BIT = 0x8000;
const int WAIT_STEP_MS = 10; // the pause between two looks while a key or button stays down

void dispatch_waiting(unsigned min, unsigned max) {
    msg_rec m;
    while (peek_message(&m, nullptr, min, max, PEEK_REMOVE)) {
        translate_message(&m);
        dispatch_message(&m);
    }
}

} // namespace

void drop_key_messages() {
    purge_messages(nullptr, MSG_KEYDOWN, MSG_DEADCHAR);
}

int left_button_down() {
    return (key_state(VKEY_LBUTTON) & KEY_DOWN_BIT) != 0;
}

int button_still_down() {
    msg_rec m;
    return left_button_down() && !peek_message(&m, main_hwnd, MSG_LBUTTONUP, MSG_LBUTTONUP, PEEK_NOREMOVE);
}

void capture_while_button_down() {
    if (load_depth) return;
    win_rec *taken = nullptr;
    while (left_button_down()) {
        if (!taken && !get_capture()) {
            win_rec *w = get_active_window();
            if (w) {
                set_capture(w);
                taken = w;
            }
        }
        dispatch_waiting(MSG_MOUSEMOVE, MSG_MOUSEWHEEL);
        if (!left_button_down()) break;
        wait_message(WAIT_STEP_MS);
    }
    if (taken && get_capture() == taken) release_capture();
}

int wait_key_release(int key) {
    int esc = key == VKEY_ESCAPE;
    if (esc) cancelled = 1;
    int state = key_state(key);
    while (state & KEY_DOWN_BIT) {
        dispatch_waiting(MSG_KEYFIRST, MSG_KEYLAST);
        state = key_state(key);
        if (!(state & KEY_DOWN_BIT)) break;
        wait_message(WAIT_STEP_MS);
        state = key_state(key);
    }
    if (esc) cancelled = 0;
    return state;
}
