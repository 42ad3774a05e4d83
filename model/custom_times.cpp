// Custom shift times of a day and the custom hour tally.
//
// A line keeps default hours (start, end, length, default offsets) and per
// day a custom code (start + 1 in the low byte, end + 1 in the high byte, 0
// for the default, bit 0x80 for hours set automatically) with a parallel
// array of 5-minute offsets. custom_times swaps a day's hours into the
// line's fields so that code written for the defaults works on the day, and
// stores edited fields back as the day's code.
#include "model/custom_times.h"

#include <cstdio>
#include <cstring>

#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/sched_header.h"
#include "model/shift_times.h"
#include "model/times.h"

unsigned char offsets_only_mark;
int32_t hour_tally_start, hour_tally_end;
uint8_t hour_tally_weekends, hour_tally_holidays;
int32_t hour_tally_total;

namespace {

int16_t *day_array_block(int16_t *a) {
    if (a) return a;
    a = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
    if (a) memset(a, 0, DAY_ARRAY_LEN * sizeof(int16_t));
    return a;
}

int valid_index(int index) {
    return index >= 1 && index <= DAY_LAST_INDEX;
}

// The value a day takes when reset: the automatic run's value around it, or 0.
int reset_value(const int16_t *a, int index) {
    int left = 0, right = 0;
    for (int i = index - 1; i >= 1 && a[i]; i--)
        if (a[i] & CT_AUTO) {
            left = a[i];
            break;
        }
    for (int i = index + 1; i <= DAY_LAST_INDEX && a[i]; i++)
        if (a[i] & CT_AUTO) {
            right = a[i];
            break;
        }
    int old = a[index];
    if (!left || (old != left && left != right)) return 0;
    return left;
}

} // namespace

int custom_times(service_rec *line, saved_times *saved, int mode, int index) {
    if (!line || !saved) return 0;
    if (mode == CT_RESTORE) {
        line->shift_start = saved->start;
        line->shift_end = saved->end;
        line->shift_len = saved->length;
        line->def_offset_start = (uint8_t)(saved->offsets & 3);
        line->def_offset_end = (uint8_t)((saved->offsets >> 2) & 3);
        return 0;
    }
    if (mode == CT_APPLY) {
        saved->start = line->shift_start;
        saved->end = line->shift_end;
        saved->length = line->shift_len;
        saved->offsets = line->def_offset_start | line->def_offset_end << 2;
        offsets_only_mark = 0;
        int code =
            index > 0 && valid_index(index) && line->custom_times ? (uint16_t)line->custom_times[index] : 0;
        if (code) {
            int v = custom_time_value(code);
            if (v & 0xff) line->shift_start = (v & 0xff) - 1;
            if (v >> 8) line->shift_end = (v >> 8) - 1;
            line->def_offset_start = line->def_offset_end = 0;
        }
        if (sch_hdr.fivemin_mode && index > 0 && valid_index(index) && line->custom_offsets &&
            line->custom_offsets[index]) {
            int o = line->custom_offsets[index];
            int os = (o & 3) - 1, oe = ((o >> 2) & 3) - 1;
            if (!code && (os != (saved->offsets & 3) || oe != ((saved->offsets >> 2) & 3)))
                offsets_only_mark = 1;
            line->def_offset_start = (uint8_t)(os < 0 ? 0 : os);
            line->def_offset_end = (uint8_t)(oe < 0 ? 0 : oe);
        }
        return code;
    }
    // Store.
    if (!valid_index(index)) {
        custom_times(line, saved, CT_RESTORE, 0);
        return 0;
    }
    int start_differs = line->shift_start != saved->start;
    int end_differs = line->shift_end != saved->end;
    int os_differs = line->def_offset_start != (saved->offsets & 3);
    int oe_differs = line->def_offset_end != ((saved->offsets >> 2) & 3);
    int had_code = line->custom_times && line->custom_times[index];
    if (start_differs || end_differs || had_code) {
        line->custom_times = day_array_block(line->custom_times);
        if (line->custom_times) {
            int code =
                (end_differs ? line->shift_end + 1 : 0) * 256 + (start_differs ? line->shift_start + 1 : 0);
            line->custom_times[index] = 0;
            int automatic = reset_value(line->custom_times, index);
            line->custom_times[index] =
                (int16_t)((automatic & ~CT_AUTO) == code && automatic ? automatic : code);
        }
    }
    int had_offsets = line->custom_offsets && line->custom_offsets[index];
    if (os_differs || oe_differs || start_differs || had_offsets) {
        line->custom_offsets = day_array_block(line->custom_offsets);
        if (line->custom_offsets)
            line->custom_offsets[index] =
                (int16_t)((line->def_offset_start + 1) + 4 * (line->def_offset_end + 1));
    }
    custom_times(line, saved, CT_RESTORE, 0);
    return 0;
}

void custom_time_reset_day(service_rec *line, int16_t *array, int index) {
    if (!array || !valid_index(index)) return;
    array[index] = (int16_t)reset_value(array, index);
    if (line && line->custom_offsets) line->custom_offsets[index] = 0;
}

const char *hours_text(int quarters, char *buf, int size) {
    int whole = quarters / QH_PER_HOUR;
    int m = (quarters % QH_PER_HOUR) * 12 / QH_PER_HOUR + last_shift.offset_end - last_shift.offset_start;
    if (m < 0) {
        whole--;
        m += 12;
    } else if (m >= 12) {
        whole++;
        m -= 12;
    }
    snprintf(buf, size, "%d:%02d", whole, 5 * m);
    return buf;
}

namespace {

// Quarter hours of [s, e) inside the window [ws, we), both within a day.
int overlap(int s, int e, int ws, int we) {
    int a = s > ws ? s : ws, b = e < we ? e : we;
    return b > a ? b - a : 0;
}

// The shift's part in the window, the window possibly wrapping past midnight.
int in_window(int s, int e, int ws, int we) {
    if (ws < we) return overlap(s, e, ws, we);
    return overlap(s, e, ws, QH_DAY) + overlap(s, e, 0, we);
}

} // namespace

int tally_custom_hours(const service_rec *line, int weekday, int holiday) {
    if (!line) return 0;
    if (holiday && hour_tally_holidays == 2) return 0;
    int s = line->shift_start, e = line->shift_end;
    int add;
    if ((hour_tally_weekends && (weekday == 0 || weekday == 6)) || (holiday && hour_tally_holidays == 1)) {
        // The whole shift; an overnight one wraps past midnight.
        add = e - s;
        if (add <= 0) add += QH_DAY;
    } else {
        if (weekday == 0 || weekday == 6) return 0;
        int ws = hour_tally_start, we = hour_tally_end;
        if (!ws && !we) {
            ws = 32;
            we = 68;
        }
        if (e > QH_DAY) e -= QH_DAY;
        // A shift that ends at or before its start is counted in two
        // parts. No overlap adds nothing (not a whole day).
        if (s >= e)
            add = in_window(s, QH_DAY, ws, we) + in_window(0, e, ws, we);
        else
            add = in_window(s, e, ws, we);
    }
    hour_tally_total += add;
    return add;
}

int quarters_of(int x, int units_per_hour) {
    if (units_per_hour <= 0) return x;
    return (int)((int64_t)x * QH_PER_HOUR / units_per_hour);
}

namespace {

int clamp_time(int q, int top) {
    return q < 0 ? 0 : q > top ? top : q;
}

// One byte of a custom code (a time + 1, 0 for the line's own) in quarter
// hours; the automatic mark of the start byte stays.
int convert_code_byte(int b, int units_per_hour, int top, int keep_mask) {
    int mark = b & keep_mask;
    int t = b & ~keep_mask;
    if (!t) return mark;
    return mark | (clamp_time(quarters_of(t - 1, units_per_hour), top) + 1);
}

} // namespace

void times_to_quarters(int units_per_hour) {
    if (units_per_hour <= 0 || units_per_hour == QH_PER_HOUR) return;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        l->shift_start = quarters_of(l->shift_start, units_per_hour);
        l->shift_end = quarters_of(l->shift_end, units_per_hour);
        fix_shift_times(l);
        if (!l->custom_times) continue;
        for (int i = 0; i < DAY_ARRAY_LEN; i++) {
            unsigned c = (uint16_t)l->custom_times[i];
            if (!c) continue;
            int lo = convert_code_byte((int)(c & 0xff), units_per_hour, QH_DAY - 1, CT_AUTO);
            int hi = convert_code_byte((int)(c >> 8), units_per_hour, 2 * QH_DAY, 0);
            l->custom_times[i] = (int16_t)(uint16_t)(hi * 256 + lo);
        }
    }
}
