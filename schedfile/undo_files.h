// The schedule file's part in undo: writing and reading the snapshot
// files of the whole-schedule steps, the window title and the timed backup.
#pragma once

// Points model/undo.h's undo_file_hooks at the schedule file's routines
// (install_record_hooks calls it).
void install_undo_file_hooks();
