// The shell's calls into the schedule-file protocol (open, save, close, new
// schedule, title, lock file, undo files), in one place.
#pragma once

// File Open (101) and the recent files: name null asks for a file.
void file_open_cmd(const char *name);
// Opens a schedule by path; 1 when the file was read and a page is current
// afterwards.
int file_open_schedule(const char *path);
// File Save (108).
void file_save_cmd();
// File Save As (109).
void file_save_as_cmd();
// The save question over every open year before the program ends. Returns
// 0 when the user cancelled (`cancelled` is then set).
int file_confirm_close();
// Makes name the open file and sets the caption (null: untitled).
void file_set_title(const char *name);
// The open schedule's path, or null.
const char *file_doc_name();
// 1 while the document differs from its file.
int file_has_changes();
// Edit Undo (150) and Redo (40053).
void file_undo();
void file_redo();
// The final pass: removes the lock file, empties the undo and redo stacks
// and deletes their snapshot files.
void file_release_at_exit();
// Writes a recovery copy of unsaved work beside the open file (or in the
// data folder when untitled). Returns 1 when one was written.
int file_write_recovery_copy();
