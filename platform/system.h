// System facts: environment, user and computer, clocks, folders, local time.
//
// Plain C types only; the program never sees how these are found. Every
// routine that fills a buffer writes at most size-1 bytes and a NUL, and
// returns the length written (0 when the fact is unknown).
#pragma once

#include <cstdint>

// The value of an environment variable, or null when it is not set.
const char *plat_getenv(const char *name);
// Sets (value non-null) or removes (value null) a variable; 1 on success.
int plat_setenv(const char *name, const char *value);

int plat_user_name(char *buf, int size);     // login name of the user
int plat_computer_name(char *buf, int size); // host name
int plat_program_path(char *buf, int size);  // full path of the running program
int plat_os_text(char *buf, int size);       // "Linux 6.1.0 x86_64" and the like
long plat_process_id();                      // the running program's process id

// The user's data home (XDG_DATA_HOME, else ~/.local/share), with no
// trailing separator.
int plat_data_home(char *buf, int size);
// The user's settings home (XDG_CONFIG_HOME, else ~/.config) and cache home
// (XDG_CACHE_HOME, else ~/.cache), with no trailing separator.
int plat_config_home(char *buf, int size);
int plat_cache_home(char *buf, int size);
// The system's folder for temporary files (TMPDIR, else /tmp), no trailing separator.
int plat_temp_dir(char *buf, int size);

// Milliseconds since an arbitrary start, wrapping at 2^32, like a tick count.
uint32_t plat_tick_count();
// The same clock unwrapped: milliseconds since the program's first look.
// The tick count, the window timers and every wait with a time-out run on it.
int64_t plat_clock_ms();

// Seconds since 1970-01-01 UTC.
int64_t plat_time_now();

// A clock of the caller's own in place of the system's, for tests: with a
// source set, plat_clock_ms (and so plat_tick_count, the timers and the
// waits) answers what the source returns, and plat_time_now what the time
// source returns. A test moves its clock on itself, so that it neither waits
// on the real time nor bounds it. Null puts the system's clock back.
void plat_set_clock_source(int64_t (*ms_source)());
void plat_set_time_source(int64_t (*seconds_source)());

// A broken-down local time.
struct plat_tm {
    int year;  // e.g. 2026
    int month; // 1-12
    int day;   // 1-31
    int hour, minute, second;
    int wday;  // 0 Sunday .. 6 Saturday
    int isdst; // 1 when daylight saving is in effect, 0 not, -1 unknown
};

// Local time of a moment (seconds since 1970 UTC); 1 on success.
int plat_local_time(int64_t t, plat_tm *out);

// The local zone: minutes west of UTC in standard time (as Windows' Bias:
// New York is 300, Berlin -60); the extra minutes daylight saving adds
// (60 or 0).
int plat_zone_bias_minutes();
int plat_zone_daylight_minutes();
// The zone's standard or daylight name as Windows gives it, which the
// program's zone table and date-order rule compare with: "Eastern Standard
// Time", "West Pacific Standard Time", "W. Europe Daylight Time" (daylight:
// "Standard" becomes "Daylight"). A zone Windows has no name for gives the
// system's abbreviation ("XYZ" for TZ=XYZ3).
int plat_zone_name(int daylight, char *buf, int size);

// Sounds the warning beep (kind is the message-box icon it goes with).
void plat_beep(int kind);
