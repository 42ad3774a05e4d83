// The schedule file's part in undo. See undo_files.h and model/undo.h.
#include "schedfile/undo_files.h"

#include "model/undo.h"
#include "schedfile/backup.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#include "schedfile/writer.h"

namespace {

// The snapshot is the whole schedule: every record is written, none of the
// marks is looked at.
int write_snapshot(FILE *f) {
    sch_save_info info;
    fill_save_info(&info, SCH_UNDO);
    info.every_record = 1;
    return write_schedule(f, &info);
}

void retitle() {
    update_window_title(doc_fn); // an untitled schedule's caption shows its " *" too
}

void backup() {
    abak(2);
}

} // namespace

void install_undo_file_hooks() {
    undo_file_hooks.write_snapshot = write_snapshot;
    undo_file_hooks.read_snapshot = read_snapshot_file;
    undo_file_hooks.retitle = retitle;
    undo_file_hooks.backup = backup;
}
