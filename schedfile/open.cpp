// Opening schedules: File Open, the recent files, registration files, and
// reading undo snapshots back in place.
#include "schedfile/open.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/objects.h"
#include "model/recent.h"
#include "model/term.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/file_facts.h"
#include "platform/msgbox.h"
#include "schedfile/other_year.h"
#include "schedfile/reader.h"
#include "schedfile/save.h"
#include "schedfile/sections.h"
#include "schedfile/tags.h"
#include "schedfile/title.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "model/shell_hooks.h"

int (*schedule_file_dialog)(const char *title, char *buffer, int size, int flags);

int choose_schedule_file(const char *title, char *buffer, int flags) {
    buffer[0] = 0;
    if (!schedule_file_dialog || !schedule_file_dialog(title, buffer, PATH_SIZE, flags) || !buffer[0]) {
        buffer[0] = 0;
        cancelled = 1;
        return 0;
    }
    return 1;
}

int is_registration_file(const char *path) {
    FILE *f = path ? fopen(path, "rb") : nullptr;
    if (!f) return 0;
    char line[220];
    int itpl = 0;
    while (fgets(line, sizeof line, f)) {
        const char *p = line;
        while (*p == ' ') p++;
        if (strlen(p) >= 5 && p[4] == '=') {
            itpl = strncmp(p, "ITPL", 4) == 0;
            break;
        }
    }
    fclose(f);
    return itpl;
}

// Reads the file at path through the schedule reader; 0 when it was read.
static int read_file(const char *path) {
    FILE *f = fopen(path, "rb");
    if (!f) return -1;
    sch_fp = f;
    load_schedule();
    sch_fp = nullptr;
    fclose(f);
    return 0;
}

int read_snapshot_file(const char *path) {
    FILE *f = fopen(path, "rb");
    if (!f) return -1;
    fclose(f);
    clear_snapshot_rows();
    int read = read_file(path);
    clear_due_snapshot_rows(); // (when the file could not be read after all)
    return read;
}

// Opens path for reading as a schedule, or tells the user which file could
// not be opened and why. Only regular files are read: a folder gives a read
// error, and a device or a pipe may never end or never answer. Returns the
// open stream or null.
static FILE *open_or_tell(const char *path) {
    int kind = plat_path_kind(path);
    FILE *f = kind == PATH_FILE ? fopen(path, "rb") : nullptr;
    if (f) return f;
    int err = errno;
    const char *why;
    char sys[160];
    if (kind == PATH_MISSING)
        why = "The file does not exist. It may have been moved, renamed or deleted.";
    else if (kind == PATH_FOLDER)
        why = "It is a folder, not a schedule file.";
    else if (kind == PATH_OTHER)
        why = "It is not a file that a schedule can be read from.";
    else if (err == EACCES || err == EPERM || kind == PATH_UNKNOWN)
        why = "You do not have permission to read it.";
    else {
        snprintf(sys, sizeof sys, "The system reports: %s.", strerror(err));
        why = sys;
    }
    term_printf("open_schedule, couldn't open %s\n", path);
    char text[PATH_SIZE + 300];
    snprintf(text, sizeof text, "Could not open file.\r\r%s\r\r%s", path, why);
    msg_box_flags(text, MBF_ICONWARNING);
    return nullptr;
}

int (*leave_schedule_hook)();

int open_schedule(const char *name) {
    cancelled = 0;
    if (!load_mode) {
        confirm_save_changes();
        if (!cancelled && page_list && leave_schedule_hook) leave_schedule_hook();
        if (cancelled) return 0;
    }
    char path[PATH_SIZE];
    if (name)
        snprintf(path, sizeof path, "%s", name);
    else {
        term_printf("-------------------------------------------\nGet new sch... %d\n", 0);
        if (!choose_schedule_file("Open schedule", path, 2)) return 0;
    }
    FILE *probe = open_or_tell(path);
    if (!probe) return 0; // the old document stays as it was
    fclose(probe);
    // A save of this file that was killed (here or in another run) left its
    // partial copy and temporary file behind.
    if (!load_mode && !hdr_only_load) remove_leftover_save_files(path);
    int registration = is_registration_file(path);
    if (registration) merge_mode = 1;
    if (!load_mode) {
        undo_clear();
        redo_clear();
    }
    read_file(path);
    if (load_mode || hdr_only_load) {
        merge_mode = 0;
        return 1;
    }
    if ((cpg || page_list || tag_line_count == 0) && !(registration && page_list)) {
        add_recent_file(path);
        change_count = 0;
        update_window_title(path);
        refresh_all_views();
    } else if (!registration) {
        // Settings only: the user sets the schedule up from them.
        change_count = 0;
        update_window_title(path);
    }
    // The registration's second pass and message come with the web client.
    merge_mode = 0;
    return 1;
}

void open_cmd(const char *name) {
    // The note of the last update belongs to the schedule being left: the
    // one opened shows its own again, even when its text is the same.
    status_last_update(0);
    open_schedule(name);
    // Only the year just opened stays open.
    if (!cancelled) clear_year_files(1);
}
