// The lock file beside an open schedule: warns a second program instance
// (or another user on a shared folder) before it changes the same file.
//
// The lock holds one line, "<tick count> <user>": the tick count marks the
// instance that made it. Locks are made only while the lock setting is on.
#pragma once

// The lock file's path for the open file into buf ("" when untitled):
// ".sch" (any case) becomes ".lok", any other name gets ".lok" appended.
void lock_path(char *buf, int size);
void lock_path_of(const char *doc, char *buf, int size);
// 1 when the lock file at path was made by another instance (the rest of
// its line into user, at most 50 characters, when given); 0 when it is ours
// or there is none.
int foreign_lock(const char *path, char *user, int user_size);
// Runs at the first change of a named document: asks before bypassing a
// foreign lock (No and Cancel take the change back), then makes our lock.
void lock_schedule_file();
// Deletes our lock when the file still holds our mark; the next document is
// told again when its lock cannot be made.
void unlock_schedule_file();
// 1 while this instance holds a lock.
int lock_held();
// How often the bypass question was answered No or Cancel in this run: a
// caller that made a change compares it before and after, since the change
// is then being taken back (the Undo is posted) and must not be reported
// as done.
extern unsigned int lock_refusals;
// This instance's lock mark (0: none held).
extern unsigned int lock_tick;
