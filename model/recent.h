// The recent-file list of the File menu, kept in rs.inn (shell/rsinn.cpp).
#pragma once

constexpr int MAX_RECENT = 12;   // entries of the recent-file list
constexpr int RECENT_PATH = 260; // room for one recent path

// The recent-file list, most recent first: paths (empty: a free slot) and the
// day number of each one's last use.
extern char recent_fns[MAX_RECENT][RECENT_PATH];
extern int recent_days[MAX_RECENT];

// Puts path first in the recent-file list (moving it up when it is there
// already, dropping the oldest when the list is full), dated today.
void add_recent_file(const char *path);
