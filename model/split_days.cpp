// Whether a line's shift is split on a day, and the questions asked of a
// split day. See split_days.h.
#include "model/split_days.h"

#include "model/calendar.h"
#include "model/records.h"
#include "model/times.h"

// Answers questions about one day of a line from its day arrays, without changing them. The
// third-person, role and part-time questions all begin with split_time_of, so a day without a
// holder, a partner or a takeover array counts as not split for each of them.
static int valid(const service_rec *line, int index) {
    return line && index >= 1 && index <= DAY_LAST_INDEX;
}

int split_time_of(const service_rec *line, int index) {
    if (!valid(line, index) || !line->days || line->days->v[index] == 0) return -1;
    if (!line->spid || line->spid[index] == 0 || !line->sptm) return -1;
    // Adding a day before the second remainder brings negative values into range too: -4 gives 92,
    // and 100 gives 4.
    return ((line->sptm[index] % QH_DAY) + QH_DAY) % QH_DAY;
}

int split_third_id(const service_rec *line, int index) {
    if (split_time_of(line, index) < 0 || !line->twsi || !line->twtm) return 0;
    return line->twsi[index];
}

int split_role_of(const service_rec *line, int index, int staff_id) {
    if (split_time_of(line, index) < 0 || !staff_id) return 0;
    if (line->spid[index] == staff_id) return 1;
    if (split_third_id(line, index) == staff_id) return 2;
    return 0;
}

int split_time_ordered(const service_rec *line, int index, int t) {
    int start, end, os, oe;
    day_shift_times(line, index, &start, &end, &os, &oe);
    // For a shift from 88 to 32, a takeover at 8 becomes 104, while one at 90 stays 90.
    return start >= end && t < start ? t + QH_DAY : t;
}

// Only the times the split decides are written; the others keep the caller's values.
int split_times(const service_rec *line, int index, int part, int *start, int *end) {
    int t = split_time_of(line, index);
    if (t < 0) return 0;
    int third = split_third_id(line, index);
    int t2 = third ? ((line->twtm[index] % QH_DAY) + QH_DAY) % QH_DAY : 0;
    switch (part) {
    case 0:
        *end = t;
        return 2;
    case 1:
        *start = t;
        if (third) {
            *end = t2;
            return 2;
        }
        return 1;
    case 2:
        if (!third) return 0;
        *start = t2;
        return 1;
    }
    return 0;
}

int split_day_of(const service_rec *line, int index) {
    return split_time_of(line, index) >= 0;
}
