// Facts about files on disk, from POSIX: stat, access, fchmod, fchown and
// flock. See file_facts.h.
#include "platform/file_facts.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int plat_path_kind(const char *path) {
    if (!path || !*path) return PATH_MISSING;
    struct stat st;
    if (stat(path, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? PATH_MISSING : PATH_UNKNOWN;
    if (S_ISREG(st.st_mode)) return PATH_FILE;
    if (S_ISDIR(st.st_mode)) return PATH_FOLDER;
    return PATH_OTHER;
}

int plat_file_read_only(const char *path) {
    if (!path || !*path) return 0;
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // The mode bits first: a user the system lets write anything (root)
    // still sees the file marked read-only.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) return 1;
    return access(path, W_OK) != 0 && errno == EACCES ? 1 : 0;
}

int plat_keep_file_mode(FILE *out, const char *like_path) {
    if (!out || !like_path) return 0;
    struct stat st;
    if (stat(like_path, &st) != 0) return 0;
    int fd = fileno(out);
    if (fd < 0) return 0;
    // The group first: a change of group may clear the set-group bit, which
    // the mode then puts back where the system allows it.
    if (fchown(fd, (uid_t)-1, st.st_gid) != 0) {
        // Not a member of the group: the file keeps the user's own group.
    }
    return fchmod(fd, st.st_mode & 07777) == 0 ? 1 : 0;
}

FILE *plat_open_locked_for_write(const char *path) {
    if (!path || !*path) return nullptr;
    int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    // Emptied only once the lock is ours: another writer's file stays whole.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
        close(fd);
        return nullptr;
    }
    FILE *f = fdopen(fd, "wb");
    if (!f) close(fd);
    return f;
}

int plat_remove_if_unlocked(const char *path) {
    if (!path || !*path) return 0;
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    int removed = 0;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = unlink(path) == 0;
    close(fd); // the lock goes with it
    return removed;
}

void plat_ignore_file_size_signal() {
    signal(SIGXFSZ, SIG_IGN);
}
