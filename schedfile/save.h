// The save protocol around the writer, and the close question.
//
// A save never writes the target: the schedule goes to the temporary file,
// which must end with its LAPO stamp; the overwrite guard reads the target's
// save counter and department; the temporary file is then copied beside the
// target and renamed over it, so that a crash or a full disk at any point
// leaves the last saved file whole.
//
// The close question sets `cancelled` whenever the document was not safely
// put away: a Cancel, and also a save that failed or that the user declined,
// so that Open, New and Exit stop instead of dropping the changes.
#pragma once

#include <cstdio>

#include "model/paths.h" // backup_save

// Raised by the Save command around confirm_save_changes.
extern unsigned char save_without_asking;
// The save writes the temporary file and copies nothing (schedule_changed).
extern unsigned char compare_only;
// A save that does not count (upload copies, the check-out's working copy).
extern unsigned char uncounted_save;
// Raised by other parts around operations that replace or close the document themselves.
extern unsigned char no_save_question;
// Raised while a tutorial plays (no tests, no title change).
extern unsigned char tutorial_playing;

// Writes the schedule: to name, else to the open file, else to a name the
// file dialog asks for (also with save_as set). Returns 1 when the target
// now holds the schedule, 0 when nothing was saved (cancelled, declined or
// failed; the user was told why).
int save_schedule(int save_as, const char *name);
// File Save (108).
void save_cmd();
// Asks whether to save before the document is closed or replaced; see the
// top of this file for `cancelled`. Returns 1 when the question was dealt
// with, 0 when there was nothing to ask.
int confirm_save_changes();
// Saves the open year, then brings every other open year's file up to date
// from its working copy (schedfile/other_year.h).
int save_all_years(const char *name);
// 1 when the document differs from its file.
int schedule_changed();
// 1 when two schedule files are the same but for view-state lines.
int rfc(const char *first, const char *second);
// 1 when the file ends with its LAPO line.
int check_saved_stamp(const char *path);
// 0 when the file may be replaced, 1 when the user declined; mode 1 while
// saving, 0 right after the lock file was made.
int check_overwrite(const char *path, int mode);

// Copies src beside target and renames the copy over target, so that the
// target is either the old file or the whole new one; the target's mode and
// group stay. 1 on success; 0 when src cannot be read, the target is
// read-only, another instance is copying over it at this moment or a write
// fails (the target is then untouched).
int copy_file(const char *src, const char *target);
// Removes what a save that was killed left behind: the partial copy beside
// doc (when given) and the temporary files, unless another instance holds
// them open for its own save now.
void remove_leftover_save_files(const char *doc);

long fhdr_sz(FILE *fp);
long data_part_size(FILE *fp);
long section_part_size(FILE *fp);
long file_length(FILE *fp);

// The document's file name (heap text), null while untitled; set by update_window_title.
extern char *doc_fn;
