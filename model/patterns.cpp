// Call and shift patterns: the day arithmetic of a pattern's cycle and the
// pattern of a row.
#include "model/patterns.h"

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rule_types.h"
#include "model/view_flags.h"

int cur_pattern_id;

int pattern_begin_for(const pattern_rec *p, int jd) {
    if (!p) return 0;
    if (!p->first) return p->begin;
    return jd - day_of_month(jd) + 1;
}

int pattern_day_index(const pattern_rec *p, int jd) {
    if (!p || p->length < 1) return 0;
    int i = (jd - pattern_begin_for(p, jd)) % p->length;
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
    if (rule_arg) {
        int rule = pattern_rule_of(row);
        if (rule) id = pattern_by_rule(jd, rule, staff_id, id);
    }
    return id;
}
