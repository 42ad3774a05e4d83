// Predicates of the filling of rows: the rotating pattern being applied to
// a row and the people it placed. (The day's table of timed shifts is the
// rules', rules/conflicts.h; the level row of a daily staffing level the
// views', views/table_frame.h.)
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/patterns.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/view_flags.h"
#include "platform/system.h"

const pattern_rec *fill_pattern;
int fill_slot_type;

// ============================================================================
// Patterns
// ============================================================================

int pattern_worker_at(const pattern_rec *p, int jd) {
    if (!p || p->length < 1) return 0;
    int code = p->slots[pattern_day_index(p, jd) % PATTERN_MAX_LEN];
    return code > PATTERN_NO_SLOT ? code - PATTERN_NO_SLOT : code;
}


int pattern_slot_free(int staff_id) {
    const pattern_rec *p = fill_pattern;
    if (!p || p->length < 1 || !cur_row || !cur_row->days || staff_id <= 0) return 1;
    int today = c2jd(cursor_col);
    int first = today - pattern_day_index(p, today);
    for (int jd = first; jd < first + p->length; jd++) {
        int i = day_index(jd);
        if (i < 1 || i > DAY_LAST_INDEX || jd == today) continue;
        if ((cur_row->days->v[i] & 0x0fff) != staff_id) continue;
        int type = pattern_worker_at(p, jd);
        if (type != 0 && type != PATTERN_NO_SLOT && type != fill_slot_type) return 0;
    }
    return 1;
}

int clear_pattern_conflicts(const service_rec *line, const int16_t *old_days, int16_t *new_days, int from,
                            int to, const pattern_rec *p) {
    if (!line || !old_days || !new_days || !p || p->length < 1) return 0;
    if (from < 1) from = 1;
    if (to > DAY_LAST_INDEX) to = DAY_LAST_INDEX;
    int cleared = 0;
    for (int i = from; i <= to; i++) {
        int was = old_days[i] & 0x0fff, now = new_days[i] & 0x0fff;
        if (!was || was == now) continue;
        int jd = day_of_index(i);
        if (row_pattern_id(line, 0, 1, was, jd) == p->id) continue;
        // The person's rule gives another pattern: the later days of this
        // slot type that the pattern gave the person are not theirs.
        int type = pattern_worker_at(p, jd);
        for (int k = i + 1; k <= to; k++)
            if ((new_days[k] & 0x0fff) == was && pattern_worker_at(p, day_of_index(k)) == type) {
                new_days[k] = 0;
                cleared++;
            }
    }
    return cleared;
}
