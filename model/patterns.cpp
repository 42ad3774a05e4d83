// Call and shift patterns: the day arithmetic of a pattern's cycle and the
// pattern of a row.
#include "model/patterns.h"

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rule_types.h"
#include "model/view_flags.h"

// Turns a schedule row and a day into a position in a repeating cycle and the slot code found
// there. A row's link gives a pattern id, which a rule may replace for one person and day. The day
// is then counted from the cycle's begin and reduced by its length. The holiday search reuses the
// row lookup and leaves its result in a global.
int cur_pattern_id;
pattern_rec *holiday_pattern;
[[maybe_unused]] static const int holiday_pattern_watched = watch_record(&holiday_pattern);

int pattern_begin_for(const pattern_rec *p, int jd) {
    if (!p) return 0;
    if (!p->first) return p->begin;
    return jd - day_of_month(jd) + 1;
}

int pattern_day_index(const pattern_rec *p, int jd) {
    if (!p || p->length < 1) return 0;
    int i = (jd - pattern_begin_for(p, jd)) % p->length;
    // The remainder is negative for a day before the begin day: 3 days before a 7-day cycle gives
    // -3, moved up to position 4.
    return i < 0 ? i + p->length : i;
}

int pattern_holiday_code(const pattern_rec *p, int index, int weekday) {
    if (!p || p->htie <= 0 || (weekday != 1 && weekday != 5) || !holiday_at_day(index)) return 0;
    int step = p->htie == 2 ? 3 : 1;
    return weekday == 1 ? -step : step;
}

// The pattern a call line links through its call type.
static int call_link(const service_rec *row) {
    return row->call_type > PATTERN_CALL_BASE ? row->call_type - PATTERN_CALL_BASE : 0;
}

int row_pattern_id(const service_rec *row, int flag, int rule_arg, int staff_id, int jd) {
    if (!row) return 0;
    int id;
    if (!acad_sched)
        id = call_link(row);
    else if (flag)
        id = call_page ? call_link(row) : shift_page ? row->shpa : 0;
    else if (is_call_svc(row) && row->call_type > PATTERN_CALL_BASE)
        id = call_link(row);
    else
        id = is_shift_svc(row) ? row->shpa : 0;
    // The linked id goes along to pattern_by_rule, whose answer replaces it; without a rule on the
    // row the link stands.
    if (rule_arg) {
        int rule = pattern_rule_of(row);
        if (rule) id = pattern_by_rule(jd, rule, staff_id, id);
    }
    return id;
}

// Slot code 17: nobody is scheduled on that day of the cycle.
enum { SLOT_UNSTAFFED = 17 };

void find_holiday_pattern(const obj_rec *row) {
    holiday_pattern = nullptr;
    // The row must be the very record found among the lines under its id, which is what makes the
    // cast to service_rec below valid.
    if (!row || !(call_page || shift_page) || find_obj(OBJ_LINE, row->id) != row) return;
    int id = row_pattern_id((const service_rec *)row, 1, 0);
    pattern_rec *p = id ? (pattern_rec *)find_obj(OBJ_PATTERN, id) : nullptr;
    if (!p) return;
    for (int k = 0; k < p->length && k < PATTERN_MAX_LEN; k++)
        if (p->slots[k] == SLOT_UNSTAFFED) {
            holiday_pattern = p;
            return;
        }
}

int pattern_unstaffed_on(const pattern_rec *p, int jd) {
    return p && p->length > 0 && p->slots[pattern_day_index(p, jd)] == SLOT_UNSTAFFED;
}
