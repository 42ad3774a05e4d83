// The weekly duty-hour tally of residents. See duty_tally.h.
//
// Hours are kept in tenths of an hour and times of day in quarter hours,
// as the duty-hour settings are. A day's duty begins at the service's start
// time with the service's daily hours (weekday: working days x tenths / 5,
// weekend: weekend days x tenths / 2); every call line the person holds
// adds its duty hours and runs the day's end on, into the next morning for
// a 24-hour call, whose hours past midnight are carried into the next day.
// The day after a call depends on the call's "after a call" setting: a call
// line whose people have the day off makes the next day a day off, unless
// on a weekday the next day's service begins before the call has ended; a
// call after which people work leaves that weekday short of rest.
#include "tally/duty_tally.h"

#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "rules/duty_hours.h"

enum { TENTHS_DAY = 240, QH_PER_DAY = 96 };

// One day of the person.
struct duty_day {
    int tenths; // hours in house, tenths, at most 24.0
    int start;  // quarter hour the duty began (-1 a day off)
    int end;    // quarter hour it ended, past 96 on the next day
    int call;   // 1 a call night
    int period; // tenths of the duty period that ends this day (with the carried part)
};

// Tenths of a call line's duty on the day (weekend hours on Saturday and
// Sunday), 0 when it is no call line of the person's.
static int call_line_tenths(const staff_rec *p, int index, int weekend, int *calls) {
    int tenths = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        if (!l->days || (l->days->v[index] & 0x0fff) != p->id) continue;
        tenths += weekend ? l->duty_wkend_tenths : l->duty_wkday_tenths;
        if (l->duty_counts) (*calls)++;
    }
    return tenths;
}

// What last night's call means for a day: POST_OFF the day is a day off,
// POST_SHORT it is worked with too little rest, 0 neither (no call).
enum { POST_OFF = 1, POST_SHORT = 2 };

static int after_call(const staff_rec *p, int index, int weekend, const service_rec *svc) {
    if (index < 2) return 0;
    const service_rec *call = nullptr;
    int day_off = 0;
    for (obj_rec *o = line_list; o && !call; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        if (!l->days || (l->days->v[index - 1] & 0x0fff) != p->id) continue;
        if (l->duty_wkday_tenths <= 0 && l->duty_wkend_tenths <= 0) continue;
        const service_rec *own = l->parent ? (const service_rec *)find_obj(OBJ_SERVICE, l->parent) : nullptr;
        if (!own || !is_call_svc(own)) continue;
        int16_t v[DUTY_VALUES];
        duty_hours_of(own, DUTY_KEY_CALL, v);
        call = l;
        day_off = v[0] < 0;
    }
    if (!call) return 0;
    if (weekend) return day_off ? POST_OFF : 0;
    if (!duty_rest_ok(p, index - 1, call, svc, nullptr)) return POST_SHORT;
    return day_off ? POST_OFF : 0;
}

static duty_day count_day(const staff_rec *p, int index, int carry, int *post) {
    duty_day d = {0, -1, -1, 0, 0};
    int jd = day_of_index(index);
    int wd = weekday_plain(jd);
    int weekend = wd == 0 || wd == 6;
    int sid = p->days ? p->days->v[index] : 0;
    const service_rec *svc = sid > 0 ? (const service_rec *)find_obj(OBJ_SERVICE, sid) : nullptr;
    *post = after_call(p, index, weekend, svc);
    int base = 0;
    if (svc && *post != POST_OFF) {
        int16_t v[DUTY_VALUES];
        duty_hours_of(svc, p->kind_field, v);
        base = weekend ? v[2] * v[3] / 2 : v[0] * v[1] / 5;
    }
    base -= carry;
    if (base < 0) base = 0;
    int calls = 0;
    int extra = call_line_tenths(p, index, weekend, &calls);
    int tenths = base + extra;
    if (!svc || tenths <= 0 || (weekend && base <= 0 && !extra)) return d;
    d.start = svc->shift_start > 0 && svc->shift_start < QH_PER_DAY ? svc->shift_start : 28;
    d.tenths = tenths > TENTHS_DAY ? TENTHS_DAY : tenths;
    d.end = d.start + tenths_to_units(tenths);
    d.call = calls;
    return d;
}

int tally_duty_hours(staff_rec *p, int first, int last) {
    if (!p) return 0;
    int from = first - 7 < 2 ? 2 : first - 7;
    int to = last + 7 > DAY_LAST_INDEX ? DAY_LAST_INDEX : last + 7;
    int week_start = day_index(duty_week_first);
    for (int w = 1; w <= TALLY_COLS && w < MAX_BLOCKS; w++) {
        p->tally.cols[w] = 0;
        p->block_svc2[w] = p->xc_block_svc2[w] = 0;
        p->block_split[w] = p->xc_block_split[w] = 0;
    }
    int carry = 0, prev_end = -1, period = 0, weeks = 0;
    int sum = 0, calls = 0, off = 0, long_mask = 0, rest_mask = 0;
    for (int i = from; i <= to; i++) {
        int post = 0;
        duty_day d = count_day(p, i, carry, &post);
        int bit = 1 << weekday_plain(day_of_index(i));
        // A duty that begins before last night's call has ended continues
        // its period; one that begins less than 10 hours after it had too
        // little rest.
        int after = prev_end > QH_PER_DAY ? prev_end - QH_PER_DAY : -1;
        int continues = after >= 0 && d.start >= 0 && d.start <= after;
        period = d.start < 0 ? 0 : continues ? period + d.tenths : d.tenths;
        int day_long = period > 300 ? bit : 0;
        int day_rest = after >= 0 && d.start >= 0 && !continues && d.start - after < 40 ? bit : 0;
        if (post == POST_SHORT && d.start >= 0) day_rest = bit;
        carry = d.end > QH_PER_DAY ? (d.end - QH_PER_DAY) * 10 / 4 : 0;
        prev_end = d.start >= 0 ? d.end : -1;
        if (i < week_start) continue;
        int w = (i - week_start) / 7 + 1;
        if (w >= MAX_BLOCKS || w > TALLY_COLS) break;
        if ((i - week_start) % 7 == 0) sum = calls = off = long_mask = rest_mask = 0;
        sum += d.tenths;
        calls += d.call;
        off += d.start < 0;
        long_mask |= day_long;
        rest_mask |= day_rest;
        p->tally.cols[w] = (sum + 5) / 10;
        p->xc_block_svc2[w] = (int16_t)calls;
        p->xc_block_split[w] = (uint8_t)off;
        p->block_split[w] = (uint8_t)long_mask;
        p->block_svc2[w] = (int16_t)rest_mask;
        weeks = w;
    }
    if (weeks + 1 < MAX_BLOCKS) p->xc_block_split[weeks + 1] = 4;
    return weeks;
}
