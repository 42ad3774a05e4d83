// The recent-file list of the File menu.
#pragma once

// Puts path first in the recent-file list (moving it up when it is there
// already, dropping the oldest when the list is full), dated today.
void add_recent_file(const char *path);
