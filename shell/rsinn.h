// rs.inn, the start-up settings file: the settings block, the recent-file
// list and the held service admin password, read at start and written at exit.
//
// The file, little-endian:
//   int32 0x00008801, int32 N (written as 2896), N bytes of the settings block,
//   "\n \n \n", up to twelve "MRF =%d %s\n" lines (day of last use, path),
//   optionally "MAAD=" with the admin password in protected form, and
//   optionally "LOPW=" with the password part of a remembered web login in
//   protected form.
// Blocks of 2097 to 2896 bytes are read (older versions wrote shorter ones;
// the fields past their end keep their defaults). Anything else about the
// file that is wrong leaves the defaults, the recent files and the password
// as they were.
//
// Secrets never reach the file in the clear: the web login in the block is cut
// to its login word, and a remembered password goes into a protected line that
// only the same user can read back (a key kept in the user's own data folder).
#pragma once

#include "model/recent.h" // the recent-file list rs.inn keeps

constexpr int RS_INN_MAGIC = 0x00008801;
constexpr int ADMIN_PWD_SIZE = 128;  // room for the held admin password
constexpr int RECENT_KEEP_DAYS = 90; // entries used longer ago are not written

// The service admin password held in this session; never shown or logged.
extern char admin_pwd[ADMIN_PWD_SIZE];

// Reads `inn_fn` into the settings block, the recent-file list and
// `admin_pwd`; does nothing under the virtual-app host. Returns 1 when a block
// was read, 0 when the defaults stay.
int read_rs_inn();
// Writes the block, the recent files and the password to `inn_fn`; does
// nothing in a hosted session. Returns 1 when the file was written; a file
// that cannot be written (read-only, a folder, a full disk) is kept as it
// was and the user is told why.
int write_rs_inn();

// The rules that follow the reading at start, whether or not rs.inn was read:
// time-zone letters of older blocks move to `tz_letters`; without the
// remember option the held admin password is forgotten and the web login cut
// to its login word; a proxy from Tarvex.cfg replaces `proxy_text` and the
// configuration's copy is released.
void apply_start_rules();

// The same on a given path; write takes today's day number for the 90-day
// rule. The file is written beside itself first and then renamed over the
// old one, so a failed write never leaves a damaged rs.inn.
int read_rs_inn_file(const char *path);
int write_rs_inn_file(const char *path, int today);
// Why the last write_rs_inn_file failed ("The file is read-only.", "The disk
// is full.", ...); "" after a write that worked.
const char *rs_inn_write_error();

// The legacy "MAAD=" value form: the character at an even position stored one
// code lower, at an odd position one higher. Decodes in place.
void maad_legacy_decode(char *text);

// Per-user protection of a secret text: `out` receives a printable form
// beginning with "~" (a character the legacy form never starts with) that only
// `unprotect_secret` of the same user reads back. Both return 1 on success and
// leave an empty `out` on failure.
int protect_secret(const char *text, char *out, int size);
int unprotect_secret(const char *form, char *out, int size);
