// The shell's side of the schedule-file protocol (schedfile/open, save,
// new_schedule, title, lock and the undo files).
#include "shell/commands_file.h"

#include <cstdio>
#include <cstring>

#include "model/objects.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/away_picker.h"
#include "schedfile/lock.h"
#include "schedfile/new_schedule.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#include "schedfile/writer.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "model/paths.h"

// A schedule just opened gets the picker its situation asks for: the site
// picker in the multi-site mode, none otherwise.
static void picker_after_open() {
    if (!cancelled && main_hwnd) show_away_picker();
}

void file_open_cmd(const char *name) {
    open_cmd(name);
    picker_after_open();
}
int file_open_schedule(const char *path) {
    int ok = open_schedule(path) && cpg != nullptr;
    picker_after_open();
    return ok;
}
void file_save_cmd() {
    save_cmd();
}
void file_save_as_cmd() {
    save_schedule(1, nullptr);
}
int file_confirm_close() {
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
