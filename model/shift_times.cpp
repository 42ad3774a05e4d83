// Default shift times of lines.
#include "model/shift_times.h"

#include "model/calendar.h"
#include "model/records.h"
#include "model/view_flags.h"

// Replaces both shift times when either is out of range, then derives the length from them.
int fix_shift_times(service_rec *line) {
    if (!line) return 0;
    if (line->shift_start < 0 || line->shift_start > 96 || line->shift_end < 0 || line->shift_end > 192) {
        int shift_page = cpg && cpg->kind_field == PAGE_SHIFT;
        if (acad_sched && !shift_page) {
            line->shift_start = 18 * 4; // 18:00 for 12 hours
            line->shift_end = 120;
        } else {
            line->shift_start = 8 * 4; // 8:00 for 10 hours
            line->shift_end = 18 * 4;
        }
    }
    int len = line->shift_end - line->shift_start;
    // An end at or before the start is taken as the next day's: 88 to 32 gives -56, stored as 40.
    if (len <= 0) len += 96;
    line->shift_len = len;
    return len;
}
