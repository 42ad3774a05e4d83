// The lock bits of a row's day marks: the mark word of each day index is
// kept in the row record's day-mark array; bits 0x0c lock the day.
#include "model/day_marks.h"

#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"

int day_mark_lock(int row, int index) {
    if (index < 1 || index > DAY_LAST_INDEX || row < 1) return 0;
    select_row(row);
    obj_rec *r = cur_row;
    if (!r) return 0;
    day_array_rec *marks = svc_rows ? ((service_rec *)r)->day_marks : ((staff_rec *)r)->day_marks;
    return marks ? marks->v[index] & DAY_MARK_LOCK : 0;
}
