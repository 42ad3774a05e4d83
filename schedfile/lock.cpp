// The lock file beside the open schedule.
#include "schedfile/lock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/checkout_user.h"
#include "model/term.h"
#include "model/text.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/system.h"
#include "schedfile/reader.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/settings.h"

// Keeps one lock file beside the open document so that two program instances do not change it at
// once. The first change calls lock_schedule_file, which looks for another instance's lock, asks
// whether to bypass it and then creates its own; unlock_schedule_file removes that one when the
// document is left. The lock counts as held only while lock_tick and lock_fn are both set, and the
// number in the file is compared with lock_tick to tell our lock from another.
unsigned int lock_tick; // our lock's mark; 0 none held
unsigned int lock_refusals;
static char *lock_fn;                   // the path of the lock we made
static unsigned char lock_failure_told; // the user was told that this document's lock could not be made

void lock_path_of(const char *doc, char *buf, int size) {
    if (size <= 0) return;
    buf[0] = 0;
    if (!doc || !*doc) return;
    size_t len = strlen(doc);
    // Setting bit 32 folds ASCII capitals to lower case. The copy keeps the dot: "a.SCH" has
    // length 5, so 2 characters stay and the result is "a.lok".
    if (len >= 4 && doc[len - 4] == '.' && (doc[len - 3] | 32) == 's' && (doc[len - 2] | 32) == 'c' &&
        (doc[len - 1] | 32) == 'h')
        snprintf(buf, (size_t)size, "%.*slok", (int)(len - 3), doc);
    else
        snprintf(buf, (size_t)size, "%s.lok", doc);
}

void lock_path(char *buf, int size) {
    lock_path_of(doc_fn, buf, size);
}

int lock_held() {
    return lock_tick != 0 && lock_fn != nullptr;
}

// The tick count of the lock at path; -1 when there is none.
static long read_lock(const char *path, char *user, int user_size) {
    if (user && user_size > 0) user[0] = 0;
    FILE *f = fopen(path, "r");
    if (!f) return -1;
    char line[128] = "";
    // An empty lock file parses as tick 0, which still counts as a lock, and as a foreign one,
    // since our own mark is never 0.
    if (!fgets(line, sizeof line, f)) line[0] = 0;
    fclose(f);
    char *end = nullptr;
    long tick = strtol(line, &end, 10);
    if (user && user_size > 0 && end) {
        line[strcspn(line, "\r\n")] = 0;
        // The text starts right after the number, so it keeps its leading space; the bypass
        // question relies on that in "logged in as%s".
        snprintf(user, (size_t)(user_size < 51 ? user_size : 51), "%s", end);
    }
    return tick;
}

int foreign_lock(const char *path, char *user, int user_size) {
    if (!path || !*path) return 0;
    long tick = read_lock(path, user, user_size);
    if (tick < 0) return 0;
    // Both the mark and the path must match, so a lock with our tick beside another document is
    // still foreign.
    if (lock_tick && (unsigned long)tick == (unsigned long)lock_tick && lock_fn && strcmp(lock_fn, path) == 0)
        return 0;
    return 1;
}

void lock_schedule_file() {
    if (!doc_fn) return;
    char path[PATH_SIZE + 8];
    lock_path(path, sizeof path);
    char user[64];
    if (foreign_lock(path, user, sizeof user)) {
        if (load_mode) return;
        char text[700];
        snprintf(text, sizeof text,
                 "The file is being modified by the person or computer\rlogged in as%s.\r\rOnly one person "
                 "can edit "
                 "the file at a time.  Otherwise,\rone of you will wipe out the other's changes!\r\rDo you "
                 "want to "
                 "bypass the file lock?  Click 'yes' if\ryou're sure the file is not in use by someone else.",
                 user);
        if (!ask_yes_no_cancel(text, nullptr, MBF_ICONWARNING)) {
            if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, 150, 0);
            lock_refusals++;
            cancelled = 0;
            return;
        }
        // The old file has to go first, because the exclusive create below fails on an existing
        // one.
        remove(path);
        lock_tick = 0;
        str_free(&lock_fn);
    }
    if (!settings.file_locking) return;
    if (lock_held() && strcmp(lock_fn, path) == 0) return;
    // Mode "x" makes the check and the creation one step, so only one of two competing instances
    // gets the file.
    FILE *f = fopen(path, "wx");
    if (!f) {
        // The setting promises protection: say once per document that there is none.
        term_printf("lock file not made: %s\n", path);
        if (!lock_failure_told) {
            lock_failure_told = 1;
            char text[PATH_SIZE + 200];
            snprintf(text, sizeof text,
                     "Could not create the lock file\r\r%s\r\rThe schedule is not protected against a second "
                     "person changing it at the same time.",
                     path);
            msg_box_flags(text, MBF_ICONWARNING);
        }
        return;
    }
    unsigned int tick = plat_tick_count();
    // 0 is reserved for "none held".
    if (!tick) tick = 1;
    char who[104] = "";
    get_checkout_user(who, sizeof who, sched_year);
    fprintf(f, "%ld %s\n", (long)tick, who);
    // Buffered text may only reach the disk here; on failure the incomplete lock is removed before
    // any state records it.
    if (fclose(f) != 0) {
        remove(path);
        return;
    }
    lock_tick = tick;
    str_set(path, &lock_fn);
    if (check_overwrite(doc_fn, 0) && main_hwnd) post_message(main_hwnd, MSG_COMMAND, 113, 0);
    cancelled = 0;
}

void unlock_schedule_file() {
    // The document is left: the next one is told of its own lock failure.
    lock_failure_told = 0;
    if (!lock_held()) return;
    long tick = read_lock(lock_fn, nullptr, 0);
    // Another instance may have bypassed our lock and put its own at this path; that one must
    // stay.
    if (tick >= 0 && (unsigned long)tick == (unsigned long)lock_tick) remove(lock_fn);
    lock_tick = 0;
    str_free(&lock_fn);
}
