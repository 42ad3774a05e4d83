// The shell's side of the schedule-file protocol.
//
// The protocol (schedfile/open, save, new_schedule, title, lock and the undo
// files) is built beside the shell; this file compiles against it when its
// headers are there, and otherwise keeps every call an honest no-op: nothing
// is opened, saved or asked, and the caption stays the program's name.
#include "shell/commands_file.h"

#include <cstdio>
#include <cstring>

#include "model/objects.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "schedfile/writer.h"
#include "shell/paths.h"

#if __has_include("schedfile/open.h") && __has_include("schedfile/title.h") &&                               \
                                                       __has_include("schedfile/lock.h")
#define HAVE_FILE_PROTOCOL 1
#include "model/text.h"
#include "model/undo.h"
#include "schedfile/lock.h"
#include "schedfile/new_schedule.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#else
#define HAVE_FILE_PROTOCOL 0
#endif

int file_protocol_present() {
    return HAVE_FILE_PROTOCOL;
}

#if HAVE_FILE_PROTOCOL

void file_open_cmd(const char *name) {
    open_cmd(name);
}
int file_open_schedule(const char *path) {
    open_schedule(path);
    return cpg != nullptr;
}
void file_save_cmd() {
    save_cmd();
}
void file_save_as_cmd() {
    save_schedule(1, nullptr);
}
void file_new_cmd() {
    new_schedule();
}
int file_confirm_close() {
    extern unsigned char cancelled;
    confirm_save_changes();
    return !cancelled;
}
void file_set_title(const char *name) {
    update_window_title(name);
}
const char *file_doc_name() {
    return doc_fn;
}
void file_undo() {
    undo_apply();
}
void file_redo() {
    redo_apply();
}
void file_release_at_exit() {
    unlock_schedule_file();
    str_free(&doc_fn); // the document is gone with the program
    undo_clear();
    redo_clear();
    undo_remove_files();
}
static int has_unsaved_work() {
    return page_list && schedule_changed();
}

#else

void file_open_cmd(const char *name) {
    term_printf("file_open_cmd: opening schedules is not in the program yet (%s)\n", name ? name : "dialog");
}
int file_open_schedule(const char *path) {
    term_printf("file_open_schedule: opening schedules is not in the program yet: %s\n", path);
    return 0;
}
void file_save_cmd() {
    term_printf("file_save_cmd: saving is not in the program yet\n");
}
void file_save_as_cmd() {
    term_printf("file_save_as_cmd: saving is not in the program yet\n");
}
void file_new_cmd() {
    term_printf("file_new_cmd: new schedules are not in the program yet\n");
}
int file_confirm_close() {
    return 1;
}
void file_set_title(const char *) {}
const char *file_doc_name() {
    return nullptr;
}
void file_undo() {
    term_printf("file_undo: undo is not in the program yet\n");
}
void file_redo() {
    term_printf("file_redo: redo is not in the program yet\n");
}
void file_release_at_exit() {}
static int has_unsaved_work() {
    return page_list && (assign_change_count || list_change_count || record_change_count);
}

#endif

int file_has_changes() {
    return has_unsaved_work();
}

int file_write_recovery_copy() {
    if (!has_unsaved_work()) return 0;
    char path[PATH_SIZE];
    const char *doc = file_doc_name();
    if (doc && *doc)
        snprintf(path, sizeof path, "%s.recovery.sch", doc);
    else
        snprintf(path, sizeof path, "%srecovery.sch", data_dir ? data_dir : "");
    FILE *fp = fopen(path, "wb");
    if (!fp) return 0;
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    int errors = write_schedule(fp, &info);
    if (fclose(fp) != 0) errors++;
    if (errors) {
        remove(path);
        return 0;
    }
    term_printf("file_write_recovery_copy: unsaved changes kept in %s\n", path);
    return 1;
}
