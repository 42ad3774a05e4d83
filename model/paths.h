// The program's folders and every fixed file name derived from them.
//
// Folders end in "/". Nothing is written beside the program: the files are
// the user's, in the user's folders. The data folder (KAVRI, else TEMP or
// TMP, else the user's data folder) holds the undo snapshots, the files
// exchanged with the web service, publish.sch and the check-out and
// autobackup copies; rs.inn lives in the user's settings folder (in the data
// folder when KAVRI names it); the temporary file and the metafile live in
// the user's cache folder unless the data folder was named. Timed backups go
// to the folder named by KAVRIBAK when it can be written, else to the data
// folder. The check-out and autobackup name builders are used again later by
// the file, backup and web code.
#pragma once

#include "model/tmp_file.h"

extern unsigned char backup_save; // 0 a save of the document, 1 a backup copy, 2 a timed backup
extern unsigned char net_install; // data lives outside the program folder (Tarvex.cfg)

constexpr int PATH_SIZE = 512; // the longest path the builders make, with its terminator

// Heap texts (null until derived); folders end in "/" except `tut_dir`.
extern char *prog_dir;                  // the program folder
extern char *data_dir;                  // the data folder
extern unsigned char data_dir_from_env; // the data folder came from KAVRI (APPDATA on the Wine-based host)
extern char *base_dir;                  // folder of publish.sch and the numbered copies: the data folder
extern char *config_dir;                // the user's settings folder for rs.inn (null: base_dir)
extern char *temp_dir;                  // the folder of the temporary file and the metafile (null: data_dir)
extern char *backup_dir;                // folder of timed backups
extern unsigned char prog_writable;     // the program folder is written (a network install only)
extern char *tut_dir;                   // the folder "tut" below the program folder, without a trailing "/"
extern char *wmf_fn;                    // "Tarvex.wmf" in the data folder (`tmp_fn`: "Tarvex.tmp")
extern char *inn_fn, *publish_fn;       // "rs.inn" in config_dir, "publish.sch" in base_dir
extern char *chko_fn;                   // the check-out copy's path
extern char *abak_fn;                   // the current autobackup path
extern char support_drive;              // drive letter of the support folder tree
// The autobackup rotation state of the run.
extern unsigned char last_monthly_month; // month of the last monthly copy (1-12, 0 none)
extern int last_daily_day;               // day number of the last daily copy
extern unsigned char intraday_count;     // 1-10, the last intraday copy

// Derives every path from the program folder and the data folder (null
// keeps what was derived before).
void init_fn_paths(const char *prog, const char *data);

// Whether the file can be opened for appending; removes it afterwards when
// remove is set or when it is empty (a probe leaves no empty file behind).
int probe_writable(const char *path, int remove);
// *slot = folder + name (a heap text replacing the old one). Returns it.
const char *set_path(const char *folder, const char *name, char **slot);
// The same with the hosted session's user suffix on the name.
const char *set_user_path(const char *folder, const char *name, char **slot);
// In a hosted session, puts "_" and the digits of the check-out user before
// the extension of a name (a buffer of at least PATH_SIZE).
void add_user_suffix(char *name);

// The path of a numbered copy: "TechSupport.sch" in support retrieval mode,
// else prefix + number (two digits) + ".sch" for a number other than 0, else
// the default name; in the backup folder during a timed backup, else beside
// rs.inn. Stored in the heap text *slot and returned.
const char *backup_file_name(int number, const char *default_name, const char *prefix, char **slot);
// "download.sch" for year 0, else "checkout_" and the year's last two digits;
// stored in chko_fn.
const char *checkout_file_name(int year);
// The autobackup path for a number (monthly, daily and intraday copies during a
// timed backup); stored in abak_fn.
const char *autobackup_file_name(int number);
// Today's month (1-12) when a monthly autobackup is due, else 0.
int backup_month_due();

int is_numbered_file(const char *path, const char *name, const char *prefix);
int is_checkout_file(const char *path);
int is_autobackup_file(const char *path);

// Replaces a three-letter extension, appends "." and the extension when there
// is none, or removes the extension when ext is null or empty; the buffer
// holds size bytes, and a result that would not fit leaves the path as it was.
void file_set_extension(char *path, const char *ext, int size);
// The lower-cased three-letter extension of a path, or an empty text.
void file_ext_lower(const char *path, char *out);
