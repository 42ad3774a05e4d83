// System facts from POSIX (and Qt for the beep).
#include "platform/system.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QTimeZone>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pwd.h>
#include <sys/utsname.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// Answers questions about the system (environment, user, host, folders, clocks, time zone) by
// asking POSIX or Qt and handing text back through copy_out. That helper cuts the text to fit,
// always ends it with a NUL and returns the bytes written: "Linux" into a buffer of 4 gives "Lin"
// and 3. A null buffer or a size below 1 gives 0 and writes nothing. The clock routines ask a
// replaceable source first, and the zone name comes from a cached Windows id, with the C library's
// abbreviation as fallback.
static int copy_out(const char *src, char *buf, int size) {
    if (!buf || size <= 0) return 0;
    if (!src) src = "";
    int n = (int)strnlen(src, (size_t)size - 1);
    memcpy(buf, src, (size_t)n);
    buf[n] = 0;
    return n;
}

// The result points into the process environment and is not a copy, so a later plat_setenv of the
// same name can invalidate it.
const char *plat_getenv(const char *name) {
    return name ? getenv(name) : nullptr;
}

// A null value removes the variable, while an empty string keeps it set but empty. An existing
// value is overwritten.
int plat_setenv(const char *name, const char *value) {
    if (!name || !*name) return 0;
    if (!value) return unsetenv(name) == 0;
    return setenv(name, value, 1) == 0;
}

int plat_user_name(char *buf, int size) {
    const char *u = getenv("USER");
    if (!u || !*u) {
        // The account the process runs under does not change: its name is
        // looked up once (each save asks for it).
        static char account[256];
        static bool looked_up;
        if (!looked_up) {
            struct passwd *pw = getpwuid(getuid());
            snprintf(account, sizeof account, "%s", pw ? pw->pw_name : "");
            // A failed account lookup leaves the flag clear, so the next call tries again instead
            // of keeping the empty name.
            looked_up = pw != nullptr;
        }
        u = account;
    }
    return copy_out(u, buf, size);
}

int plat_computer_name(char *buf, int size) {
    char host[256] = "";
    if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    // gethostname may leave a name it had to cut without a terminator, so the last byte is set
    // here.
    host[sizeof host - 1] = 0;
    return copy_out(host, buf, size);
}

int plat_program_path(char *buf, int size) {
    // readlink adds no NUL; the extra byte leaves room for one after a path of full length. A
    // failed read becomes an empty path.
    char path[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
    if (n < 0) n = 0;
    path[n] = 0;
    return copy_out(path, buf, size);
}

int plat_os_text(char *buf, int size) {
    struct utsname u;
    if (uname(&u) != 0) return copy_out("Linux", buf, size);
    char text[600];
    snprintf(text, sizeof text, "%s %s %s", u.sysname, u.release, u.machine);
    return copy_out(text, buf, size);
}

long plat_process_id() {
    return (long)getpid();
}

// One of the user's base folders: the variable when it holds an absolute
// path (as the desktop's rules want), else below the home folder.
static int user_home_folder(const char *var, const char *below_home, char *buf, int size) {
    const char *x = getenv(var);
    if (x && *x == '/') return copy_out(x, buf, size);
    const char *home = getenv("HOME");
    // Without HOME the account's own home folder is used, and /tmp only when the account has no
    // entry.
    if (!home || !*home) {
        struct passwd *pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    char path[PATH_MAX];
    snprintf(path, sizeof path, "%s/%s", home, below_home);
    return copy_out(path, buf, size);
}

int plat_data_home(char *buf, int size) {
    return user_home_folder("XDG_DATA_HOME", ".local/share", buf, size);
}

int plat_config_home(char *buf, int size) {
    return user_home_folder("XDG_CONFIG_HOME", ".config", buf, size);
}

int plat_cache_home(char *buf, int size) {
    return user_home_folder("XDG_CACHE_HOME", ".cache", buf, size);
}

int plat_temp_dir(char *buf, int size) {
    const char *t = getenv("TMPDIR");
    if (!t || *t != '/') t = "/tmp";
    // copy_out returns 0 for an unusable buffer, so the trimming loop then never touches it.
    // Stopping at length 1 keeps a bare "/" whole, while "/var/tmp//" becomes "/var/tmp".
    int n = copy_out(t, buf, size);
    while (n > 1 && buf[n - 1] == '/') buf[--n] = 0;
    return n;
}

// Replacements for the interval clock and the calendar clock; while null, the system's own are
// read.
static int64_t (*clock_source)();
static int64_t (*time_source)();

void plat_set_clock_source(int64_t (*ms_source)()) {
    clock_source = ms_source;
}

void plat_set_time_source(int64_t (*seconds_source)()) {
    time_source = seconds_source;
}

int64_t plat_clock_ms() {
    if (clock_source) return clock_source();
    struct timespec ts;
    // The monotonic clock doesn't jump when the date is set, so it suits intervals but says
    // nothing of the time of day.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

uint32_t plat_tick_count() {
    // Keeps the low 32 bits, which wrap after about 49.7 days. Unsigned subtraction still gives
    // the right span across the wrap: from 4294967290 to 4 is 10 ms.
    return (uint32_t)plat_clock_ms();
}

int64_t plat_time_now() {
    if (time_source) return time_source();
    return (int64_t)time(nullptr);
}

int plat_local_time(int64_t t, plat_tm *out) {
    if (!out) return 0;
    time_t tt = (time_t)t;
    struct tm lt;
    if (!localtime_r(&tt, &lt)) return 0;
    out->year = lt.tm_year + 1900;
    out->month = lt.tm_mon + 1;
    out->day = lt.tm_mday;
    out->hour = lt.tm_hour;
    out->minute = lt.tm_min;
    out->second = lt.tm_sec;
    out->wday = lt.tm_wday;
    // Reduces the flag to 1, 0 or -1, the last when the system can't tell.
    out->isdst = lt.tm_isdst > 0 ? 1 : (lt.tm_isdst == 0 ? 0 : -1);
    return 1;
}

// The zone's offsets are read from two moments of the current year, mid
// January and mid July: the smaller offset east is standard time.
static void zone_offsets(long *std_east, long *dst_east) {
    tzset();
    time_t now = time(nullptr);
    struct tm lt;
    localtime_r(&now, &lt);
    struct tm probe = {};
    probe.tm_year = lt.tm_year;
    probe.tm_mday = 15;
    probe.tm_hour = 12;
    probe.tm_isdst = -1;
    probe.tm_mon = 0;
    time_t jan = mktime(&probe);
    probe.tm_mon = 6;
    // The first mktime stored January's daylight state here; left in place, it could shift July by
    // an hour.
    probe.tm_isdst = -1;
    time_t jul = mktime(&probe);
    struct tm a, b;
    localtime_r(&jan, &a);
    localtime_r(&jul, &b);
    // Comparing the two works in both hemispheres: Sydney has 39600 in January and 36000 in July,
    // so 36000 is standard.
    long oa = a.tm_gmtoff, ob = b.tm_gmtoff;
    *std_east = oa < ob ? oa : ob;
    *dst_east = oa < ob ? ob : oa;
}

int plat_zone_bias_minutes() {
    long s, d;
    zone_offsets(&s, &d);
    // The sign turns round, as the bias is what must be added to local time to get UTC: 3600
    // seconds east gives -60, 18000 west gives 300.
    return (int)(-s / 60);
}

// The extra minutes of daylight time, 0 for a zone whose two offsets agree.
int plat_zone_daylight_minutes() {
    long s, d;
    zone_offsets(&s, &d);
    return (int)((d - s) / 60);
}

// The system's abbreviation of the zone's standard or daylight time.
static int zone_abbreviation(int daylight, char *buf, int size) {
    tzset();
    return copy_out(tzname[daylight ? 1 : 0], buf, size);
}

void plat_beep(int kind) {
    (void)kind;
    // Without an application object there is nothing to beep through, so the call does nothing.
    if (qApp) QApplication::beep();
}

// The other names of a zone: the zone database's link lines ("L target
// name") that join the zone's canonical name and its aliases.
static std::vector<QByteArray> zone_aliases(const QByteArray &iana) {
    std::vector<std::pair<QByteArray, QByteArray>> links;
    const char *dir = getenv("TZDIR");
    std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/tzdata.zi";
    FILE *f = fopen(path.c_str(), "r");
    if (f) {
        char line[512];
        while (fgets(line, sizeof line, f)) {
            if (line[0] != 'L' || line[1] != ' ') continue;
            QList<QByteArray> w = QByteArray(line + 2).trimmed().split(' ');
            if (w.size() == 2) links.push_back({w[0], w[1]});
        }
        fclose(f);
    }
    // A name that is no link's alias counts as canonical itself. Given "L Asia/Kolkata
    // Asia/Calcutta", asking for Asia/Calcutta yields Asia/Kolkata, and the other way round. If
    // the file can't be opened, the list is empty.
    QByteArray canonical = iana;
    for (const auto &l : links)
        if (l.second == iana) canonical = l.first;
    std::vector<QByteArray> names;
    if (canonical != iana) names.push_back(canonical);
    for (const auto &l : links)
        if (l.first == canonical && l.second != iana) names.push_back(l.second);
    return names;
}

// The Windows id of a zone. Qt's table may know a zone under another of
// its names (Asia/Calcutta for Asia/Kolkata); the aliases are tried too.
static QByteArray windows_zone_id(const QByteArray &iana) {
    static QByteArray cached_iana, cached_win;
    if (!cached_iana.isEmpty() && cached_iana == iana) return cached_win;
    QByteArray win = QTimeZone::ianaIdToWindowsId(iana);
    if (win.isEmpty() && (iana == "UTC" || iana == "Etc/UTC" || iana == "GMT" || iana == "Etc/GMT"))
        win = "UTC";
    if (win.isEmpty())
        for (const QByteArray &alias : zone_aliases(iana)) {
            win = QTimeZone::ianaIdToWindowsId(alias);
            if (!win.isEmpty()) break;
        }
    // An empty result is cached too, so a zone without a Windows id doesn't have the link file
    // read again on each call.
    cached_iana = iana;
    cached_win = win;
    return win;
}

int plat_zone_name(int daylight, char *buf, int size) {
    tzset();
    QByteArray win = windows_zone_id(QTimeZone::systemTimeZoneId());
    if (win.isEmpty()) return zone_abbreviation(daylight, buf, size);
    // Changes only this copy; the cached id keeps "Standard". An id without that word, such as
    // "UTC", stays the same.
    if (daylight) win.replace("Standard", "Daylight");
    return copy_out(win.constData(), buf, size);
}
