// The recent-file list: most recent first.
#include "model/recent.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"

// Keeps paths and days in parallel arrays that shift together.
char recent_fns[MAX_RECENT][RECENT_PATH];
int recent_days[MAX_RECENT];

void add_recent_file(const char *path) {
    if (!path || !*path || strlen(path) >= RECENT_PATH) return;
    // No match overwrites the last slot; a match at 3 moves only entries 0 to 2.
    int at = MAX_RECENT - 1;
    for (int i = 0; i < MAX_RECENT; i++)
        if (strcmp(recent_fns[i], path) == 0) {
            at = i;
            break;
        }
    // Back to front, so no entry is overwritten before it is copied.
    for (int i = at; i > 0; i--) {
        memcpy(recent_fns[i], recent_fns[i - 1], RECENT_PATH);
        recent_days[i] = recent_days[i - 1];
    }
    snprintf(recent_fns[0], RECENT_PATH, "%s", path);
    recent_days[0] = today_day_number();
}
