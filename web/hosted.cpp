// The hosted-session guard. See hosted.h.
//
// The host's logs are followed from where the last tick stopped: each tick
// reads only the lines added since. A line is read up to 400 characters and
// compared with the markers the host and the VNC server write; nothing in a
// line is used beyond them and the idle seconds. The backup copy beside the
// schedule (cambf.sch) is made by a rename, or by a copy that is compared
// with its original before the original goes, so that the schedule is never
// lost between the two.
#include "web/hosted.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "model/objects.h"
#include "model/term.h"
#include "model/text.h"
#include "model/virtual_host.h"
#include "platform/system.h"
#include "schedfile/save.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "web/hosts.h"
#include "web/publish.h"
#include "web/transport.h"

// Runs one hosted session from its first tick to its shutdown. start_host_timers picks the timer;
// with the hosted one, moncam opens the logs, reads their new lines and then asks idle_check,
// which in turn calls cam_abak for the backup. With the other timer, mon_idle does its own idle
// test. The paths meet in session_closing, which is set before guard_shutdown is called and keeps
// later ticks from calling it again. hosted_app and idle_closing record why the session ends, and
// session_timing turns that into a countdown length.
signed char countdown_secs = -10;
static int64_t system_now() {
    return plat_time_now();
}
int64_t (*guard_now)() = system_now;
int (*guard_shutdown)(int ask);

int64_t last_input_time, idle_start;
unsigned char idle_suspended, stamp_suspended, session_closing, idle_closing;
int sidt;
int64_t cam_start, cam_last_backup;
int cmto = 450, cam_abi = 30, cam_abi_idle = 15, cam_abmust = 60;
int host_ticks;
char cambf_path[1024];
char capacity_tag_text[120];
char capacity_file[260] = "C:\\RemoteAppPilot\\Logs\\SYSTEM.Capacity.csv";
unsigned char capacity_net;
char debug_switch_login[24] = "vq";

static int default_upload() {
    return publish_upload(0, service_host(), settings.web_login, nullptr, 0);
}
int (*cam_upload)() = default_upload;

static FILE *vapp_log, *vnc_log;
static long vapp_len;
// Each of these lets its step happen once per session: the log-open message, the attempt at the
// VNC log and the switch to debug output. hosted_reset arms them again.
static unsigned char vapp_told, vnc_tried, debug_switched;

enum { HOST_LINE_MAX = 400 };

// Closing the logs and clearing cam_start makes the next moncam tick a first tick again, with new
// limits and newly opened logs. Timers already set are not stopped here.
void hosted_reset() {
    if (vapp_log) fclose(vapp_log);
    if (vnc_log) fclose(vnc_log);
    vapp_log = vnc_log = nullptr;
    vapp_len = 0;
    vapp_told = vnc_tried = debug_switched = 0;
    hosted_app = 0;
    last_input_time = idle_start = 0;
    idle_suspended = stamp_suspended = session_closing = idle_closing = 0;
    sidt = 0;
    cam_start = cam_last_backup = 0;
    cmto = 450, cam_abi = 30, cam_abi_idle = 15, cam_abmust = 60;
    host_ticks = 0;
    cambf_path[0] = 0;
}

// ---- Input and idleness ------------------------------------------------------------

int is_user_input(unsigned msg) {
    return (msg >= 0x100 && msg <= 0x108) || (msg >= 0x200 && msg <= 0x20A) || msg == 32 || msg == 13;
}

void stamp_user_input(unsigned msg) {
    if (!stamp_suspended && is_user_input(msg)) last_input_time = guard_now();
}

int session_timing(int kind) {
    if (kind == 1) return cmto;
    if (kind != 2) return kind;
    if (wine_host || hosted_home_dir()) {
        if (hosted_app == HOSTED_IDLE_END) return is_dev_machine() ? 2 : 6;
        if (hosted_app == HOSTED_SESSION_END) return 0;
        return 6;
    }
    // The desktop idle close leaves hosted_app at 0, so idle_closing is what selects the 10
    // seconds there.
    if (hosted_app == HOSTED_IDLE_END || idle_closing) return 10;
    if (hosted_app == HOSTED_SESSION_END) return 3;
    return 6;
}

// A result of 1 only reports the timeout; the caller starts the shutdown. Suspending clears
// idle_start, so time spent suspended does not count as idle once checking resumes.
int idle_check(int flags) {
    if (!hosted_app) {
        if (!settings.idle_close) {
            idle_start = 0;
            return 0;
        }
        // With idle_start still 0, mon_idle cannot find the limit passed, so this call just sets
        // the timer going.
        if (!idle_start) mon_idle();
    }
    if (flags == IDLE_SUSPEND) {
        idle_suspended = 1;
        idle_start = 0;
        return 0;
    }
    // A resume is not a return: it goes on to the end of the function, where the idle interval
    // starts afresh.
    if (flags == IDLE_RESUME)
        idle_suspended = 0;
    else if (idle_suspended)
        return 0;
    int64_t now = guard_now();
    // A test before any interval has begun falls through and begins one instead of measuring from
    // 0.
    if (flags == IDLE_TEST && idle_start) {
        // On the Wine host idleness is measured from the last stamped input, elsewhere from the
        // last activity report.
        int idle = (int)(now - (wine_host ? last_input_time : idle_start));
        if (idle > session_timing(1)) {
            term_printf("idle check - TIMOUT!!!   %d > %d\n", idle, session_timing(1));
            return 1;
        }
        cam_abak(now, idle);
        // The host's own idle count can end the session too, even when the program's count is
        // still under its limit.
        if (sidt > 510) {
            term_printf("idle_check, ret 1 from sidt = %d\n", sidt);
            return 1;
        }
        return 0;
    }
    idle_start = now;
    // 512 is 0x200, the first mouse message, so reported activity also counts as input unless
    // stamping is suspended.
    stamp_user_input(512);
    return 0;
}

void mon_idle() {
    if (!settings.idle_close) {
        idle_start = 0;
        return;
    }
    // With idle_minutes at 10 the close comes once more than 600 seconds have passed since
    // idle_start.
    if (settings.idle_minutes > 0 && idle_start &&
        guard_now() - idle_start > (int64_t)settings.idle_minutes * 60 && !session_closing) {
        term_printf("mon_idle... CLOSE!!!!\n");
        // Both flags are set before the shutdown call so that session_timing(2) already sees an
        // idle close.
        session_closing = idle_closing = 1;
        if (guard_shutdown) guard_shutdown(1);
    }
    // The first four ticks come a second apart, later ones every five seconds, unless the host's
    // idle count has passed 450.
    timer_set(TIMER_IDLE_CLOSE, host_ticks < 4 || sidt > 450 ? 1000 : 5000);
    host_ticks++;
}

void start_host_timers() {
    if (is_virtual_app_host()) {
        hosted_app = HOSTED_RUNNING;
        timer_set(TIMER_HOSTED, 1000);
    } else if (settings.idle_close) {
        timer_set(TIMER_IDLE_CLOSE, 1000);
        idle_check(IDLE_ACTIVITY);
    }
}

// ---- Reading the host's logs ---------------------------------------------------------

// One line of up to HOST_LINE_MAX characters without its end; 0 at the end.
static int read_host_line(FILE *f, char *buf) {
    if (!fgets(buf, HOST_LINE_MAX + 1, f)) return 0;
    size_t n = strlen(buf);
    // What is left of an overlong line is thrown away; otherwise its tail would be taken for a
    // line of its own and matched against the markers.
    if (n && buf[n - 1] != '\n' && !feof(f)) {
        int c; // the rest of an overlong line
        while ((c = fgetc(f)) != EOF && c != '\n') {
        }
    }
    while (n && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) buf[--n] = 0;
    return 1;
}

// hosted_app is set before the shutdown call because session_timing(2) reads it: 0 seconds on the
// Wine host, 3 elsewhere.
static void end_session(const char *line) {
    term_printf("CLOSE:  %s  (StartAutosvQuick)\n", line);
    session_closing = 1;
    hosted_app = HOSTED_SESSION_END;
    if (guard_shutdown) guard_shutdown(1);
}

int read_vnc_log() {
    if (!vnc_log || session_closing) return 0;
    char line[HOST_LINE_MAX + 1];
    // The previous tick left the stream at end of file; without clearing that state, lines added
    // since might not be read.
    clearerr(vnc_log);
    while (!session_closing && read_host_line(vnc_log, line)) {
        if (!line[0] || line[0] == '/') continue;
        term_printf("VNC Log:  %s\n", line);
        if (!strncmp(line, "INFO:root:killing pgid", 22)) {
            term_printf("VCN end: %s\n", line);
            session_closing = 1;
            hosted_app = HOSTED_SESSION_END;
            if (guard_shutdown) guard_shutdown(1);
            return 1;
        }
    }
    return 0;
}

// Whether a line of the virtual-app log ends the session; reads the idle
// seconds into sidt.
static int host_line_closes(const char *line) {
    size_t n = strlen(line);
    if (wine_host) {
        // Matching on the Wine host starts after the first 28 characters, so shorter lines cannot
        // match.
        if (n <= 28) return 0;
        const char *s = strcasestr(line + 28, "Starter");
        return s && strlen(s) > 9 && !strncmp(s + 9, "Process exited", 14);
    }
    const char *s = strcasestr(line, "Starter");
    if (s) {
        if (strlen(s) <= 9) return 0;
        // "Starter" and the two characters after it are skipped; the length test above keeps this
        // inside the string.
        const char *at = s + 9;
        if (!strncmp(at, "Idle time:", 10)) {
            // In "Starter: Idle time: 480" the text at offset 11 is "480", so sidt becomes 480:
            // above 450, which shortens the timer, but not above 510, which ends the session.
            if (strlen(at) > 11) sidt = atoi(at + 11);
            return 0;
        }
        return !strncmp(at, "WtsSession", 10) && strcasestr(at + 10, "WTSDisconnected");
    }
    const char *w = strcasestr(line, "Wnd> WndHashCode");
    return w && (strcasestr(w, "Idle timer expired") || strcasestr(w, "Close Tarvex"));
}

static void read_vapp_log() {
    fseek(vapp_log, 0, SEEK_END);
    long len = ftell(vapp_log);
    if (len < vapp_len) vapp_len = 0; // the host began a new log
    if (len == vapp_len) return;
    // Seeking also clears the end-of-file state, so this log needs no clearerr.
    fseek(vapp_log, vapp_len, SEEK_SET);
    char line[HOST_LINE_MAX + 1];
    while (!session_closing && read_host_line(vapp_log, line)) {
        if (host_line_closes(line)) {
            if (wine_host) term_printf("jump to Start Autosv Quick... \n");
            end_session(line);
        }
    }
    vapp_len = len;
}

// The open schedule goes to the backup copy: by a rename, or by a copy that
// matches its original before the original is removed.
static void move_to_backup_copy() {
    char *slot = nullptr;
    const char *name = backup_file_name(0, "cambf.sch", "", &slot);
    snprintf(cambf_path, sizeof cambf_path, "%s", name ? name : "");
    str_free(&slot);
    // When the open schedule already is the backup copy there is nothing to move. cambf_path stays
    // set in each of these early returns, and cam_abak relies on it.
    if (!cambf_path[0] || !doc_fn || !doc_fn[0] || !strcmp(doc_fn, cambf_path)) return;
    FILE *probe = fopen(doc_fn, "rb");
    if (!probe) return;
    fclose(probe);
    // A rename can fail, for instance between two file systems; the compared copy is for that
    // case.
    if (!rename(doc_fn, cambf_path)) return;
    if (copy_file(doc_fn, cambf_path) && rfc(doc_fn, cambf_path)) remove(doc_fn);
}

static void set_limits() {
    // Starting from the full values keeps a second call from dividing twice. On a development
    // machine they become 32, 5, 2 and 10 seconds.
    cmto = 450, cam_abi = 30, cam_abi_idle = 15, cam_abmust = 60;
    if (is_dev_machine()) {
        cmto /= 14, cam_abi /= 6, cam_abi_idle /= 6, cam_abmust /= 6;
        term_printf("Shorten metrics:  %d   [%d & %d]   %d  (cmto / abi / abmust)\n", cmto, cam_abi,
                    cam_abi_idle, cam_abmust);
    }
}

static void open_host_logs() {
    char path[1200];
    const char *home = hosted_home_dir();
    const char *folder = wine_host ? home : plat_getenv("UserProfile");
    if (!folder || !folder[0]) return;
    if (wine_host && !vnc_tried) {
        // Marked before the attempt, so a missing VNC log is not looked for again, while the
        // virtual-app log is tried on each tick until it opens.
        vnc_tried = 1;
        snprintf(path, sizeof path, "%s/.local/cameyo/vncserver.log", home);
        vnc_log = fopen(path, "rb");
        // Starting at the end keeps markers of earlier sessions from closing this one.
        if (vnc_log) fseek(vnc_log, 0, SEEK_END);
    }
    if (wine_host)
        snprintf(path, sizeof path, "%s/.local/cameyo/cameyo.log", home);
    else
        snprintf(path, sizeof path, "%s/Cameyo.log", folder);
    vapp_log = fopen(path, "rb");
    if (!vapp_log) return;
    fseek(vapp_log, 0, SEEK_END);
    vapp_len = ftell(vapp_log);
    if (!vapp_told) {
        vapp_told = 1;
        term_printf("moncam, op log:  %ld  %p  %s\n", vapp_len, (void *)vapp_log, chko_fn ? chko_fn : "");
    }
}

// The logs are read before the idle test, so a fresh idle count in sidt takes effect in the same
// tick, and a session the logs have ended is not tested for idleness.
void moncam() {
    unsigned char was_off = term_off;
    term_off = 0;
    if (wine_host && last_input_time) stamp_suspended = 0;
    if (!vapp_log) {
        // The virtual-app log may take several ticks to appear; testing cam_start keeps the limits
        // and the move to the first of them.
        if (!cam_start) {
            cam_start = guard_now();
            set_limits();
            if (wine_host) move_to_backup_copy();
        }
        open_host_logs();
    }
    read_vnc_log();
    if (vapp_log && !session_closing) read_vapp_log();
    if (!session_closing && idle_check(IDLE_TEST) == 1) {
        term_printf("Exiting due to idle_check()\n");
        session_closing = 1;
        // Without a page list the shutdown gets 0 and hosted_app keeps its value; otherwise the
        // idle end is recorded first, for the countdown.
        if (!page_list) {
            if (guard_shutdown) guard_shutdown(0);
        } else {
            hosted_app = HOSTED_IDLE_END;
            if (guard_shutdown) guard_shutdown(1);
        }
    }
    timer_set(TIMER_HOSTED, wine_host || host_ticks < 2 || sidt > 450 ? 1000 : 3000);
    if (!debug_switched && debug_switch_login[0] && !strcmp(settings.web_login, debug_switch_login) &&
        !dbgf) {
        debug_switched = 1;
        plat_setenv("DBG", "1");
        open_dbgf();
        term_printf("linuxcam:  %d\n", host_ticks);
    }
    host_ticks++;
    term_off = was_off;
}

// ---- The Wine host's backup ----------------------------------------------------------------

int cam_abak(int64_t now, int idle) {
    if (!wine_host) return 0;
    // cam_last_backup is an offset from cam_start. With a start at 1000 and a backup at 1040 it
    // holds 40, so at 1075 s is 35: enough if the user has been idle over 15 seconds, otherwise
    // the backup waits until s passes 60, at 1101.
    int s = (int)(now - cam_start - cam_last_backup);
    if (!(s & 1))
        term_printf("cam_abak... %d > %d || (%d > %d && %d > %d)\n", s, cam_abmust, s, cam_abi, idle,
                    cam_abi_idle);
    // When no backup is due the result is 1 for an idle time of 0, though nothing was copied;
    // idle_check ignores it.
    if (!(s > cam_abmust || (s > cam_abi && idle > cam_abi_idle))) return idle == 0;
    // Noted before the work is tried, so a backup that fails or has no schedule to save waits a
    // full interval before the next try.
    cam_last_backup = now - cam_start;
    if (!page_list || !tmp_fn) return 0;
    // Written as the document's own save would be, so that an unchanged
    // schedule compares equal with the copy.
    compare_only = 1;
    uncounted_save = 1;
    int saved = save_schedule(0, doc_fn ? doc_fn : tmp_fn);
    // Both flags must be cleared again, or the next ordinary save would run under them.
    compare_only = uncounted_save = 0;
    int copied = 0;
    // An upload follows only when the saved text differs from the backup copy and has replaced it.
    if (saved && cambf_path[0] && !rfc(tmp_fn, cambf_path) && copy_file(tmp_fn, cambf_path)) {
        copied = 1;
        char *doc = doc_fn;
        // For the upload doc_fn points at the file just written; only the pointer is swapped, and
        // it must be put back afterwards.
        doc_fn = tmp_fn;
        unattended_save = 1;
        if (cam_upload) cam_upload();
        unattended_save = 0;
        doc_fn = doc;
    }
    term_printf("autosvchk %d:  (%d %d)   itm: %d\n", copied, s, idle, host_ticks);
    return copied;
}

// ---- The hosting platform's capacity line ---------------------------------------------------

void capacity_tag() {
    FILE *f = fopen(capacity_file, "rb");
    if (!f) return;
    char lines[2][81] = {"", ""};
    // A file shorter than 38 bytes makes this seek fail and is read from its start. The second
    // line read is the one used; if there is none, the tag stays as it was.
    if (fseek(f, -38, SEEK_END)) fseek(f, 0, SEEK_SET);
    for (int i = 0; i < 2; i++)
        if (!fgets(lines[i], sizeof lines[i], f)) lines[i][0] = 0;
    fclose(f);
    char *line = lines[1];
    line[strcspn(line, "\r\n")] = 0;
    // After the line's second ":" that ":" and the two characters after it go.
    char *colon = strchr(line, ':');
    if (colon) colon = strchr(colon + 1, ':');
    // "12:34:56,5" becomes "12:34,5". strnlen stops at the end of a short line, and the extra 1
    // moves the terminator along.
    if (colon) memmove(colon, colon + strnlen(colon, 3), strlen(colon + strnlen(colon, 3)) + 1);
    char *comma = strchr(line, ',');
    if (!comma) return;
    char tag[100];
    int n = 0, commas = 1;
    for (const char *p = comma + 1; *p && n < 99; p++) {
        if (*p == ',') {
            if (++commas == 5) break;
            tag[n++] = '.';
        } else {
            tag[n++] = *p;
        }
    }
    tag[n] = 0;
    snprintf(capacity_tag_text, sizeof capacity_tag_text, "%s{%d}", tag, capacity_net);
}
