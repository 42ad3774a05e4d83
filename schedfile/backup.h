// Timed backups: every recorded change gives abak a chance to copy the
// schedule into the backup folder. The counter of calls since the last copy
// travels with the file as the fourth LBAK number (sch_hdr.lbak[3]).
#pragma once

#include <cstdint>

extern unsigned char backups_on;    // cleared by bulk operations for their duration
extern unsigned char virt_app_host; // running under the application-virtualisation host
extern int64_t last_backup_call;    // clock of the last counted call

// kind 1 resets the counter, 2 is the timed call of every recorded change,
// 4 forces a copy; +8 allows the call under the virtualisation host.
// Returns 1 when a copy was written. A forced copy is always attempted (no
// two-second rule) so that callers can rely on it; they test the result.
int abak(int kind);
