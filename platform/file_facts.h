// Facts about files on disk that the C library does not give: what kind of
// thing a path names, whether a file is read-only, the mode and group a
// replacement must keep, an advisory lock on a file being written, and the
// file-size limit's signal.
//
// The program reads and writes files with the C library's streams; these
// routines only answer the questions around that, so that a save or an
// open can say what went wrong in the user's words.
#pragma once

#include <cstdio>

// What a path names.
enum path_kind_code {
    PATH_MISSING = 0, // nothing is there (or a folder on the way is missing)
    PATH_FILE = 1,    // a regular file
    PATH_FOLDER = 2,  // a folder
    PATH_OTHER = 3,   // a device, a pipe or a socket: no schedule is read from it
    PATH_UNKNOWN = -1 // the system would not say (no permission to look)
};
// The kind of thing at path (symbolic links followed).
int plat_path_kind(const char *path);

// 1 when path is a file that may not be written: its mode has no write bit,
// or the system refuses this user write access. 0 otherwise, also when
// nothing is at path.
int plat_file_read_only(const char *path);

// Gives the file open in out the permission bits and, where the system
// allows, the group of the file at like_path, so that a file written to
// replace it keeps them. 1 when the mode was given, 0 when like_path does
// not exist or the mode could not be set.
int plat_keep_file_mode(FILE *out, const char *like_path);

// Opens path for writing from its start (made when missing, emptied when
// not) under an exclusive advisory lock that lasts until the stream is
// closed. Null when it cannot be opened or another process holds its lock
// (that process is writing it now); the file is then left untouched.
FILE *plat_open_locked_for_write(const char *path);
// Removes the file at path when no process holds its advisory lock (a file
// that a killed process left behind). 1 when a file was removed.
int plat_remove_if_unlocked(const char *path);

// Makes a write that passes the process's file-size limit fail with an error
// instead of killing the process, so that a save can report it. Called once
// at start.
void plat_ignore_file_size_signal();
