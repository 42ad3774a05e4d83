// Opening schedules and the seam to the file dialog.
#pragma once

// File Open (101) and the recent files (700-711); name null asks.
void open_cmd(const char *name);
// Opens and reads a schedule (the close question first, outside load_mode).
// Returns 1 when the file was read; 0 when the close question was
// cancelled, no file was chosen or the file could not be opened (the user
// was told which and why), and the old document stays.
int open_schedule(const char *name);
// Called when the open schedule is left for another (after its save
// question): the web client releases or publishes its check-out there.
extern int (*leave_schedule_hook)();
// 1 when the file's first tag line is ITPL.
int is_registration_file(const char *path);
// Reads an undo snapshot into the open document in place (load_mode set by
// the caller). 0 when it was read.
int read_snapshot_file(const char *path);
// The file dialog: flags 1 save, 2 open; the path into buffer (PATH_SIZE).
// 1 when a file was chosen; a dialog closed without one sets `cancelled`.
int choose_schedule_file(const char *title, char *buffer, int flags);
// The dialog behind choose_schedule_file; until the platform's file dialog
// is joined here it is null and no file is chosen. Tests set it.
extern int (*schedule_file_dialog)(const char *title, char *buffer, int size, int flags);
