/*
 * Works out when a clinic half-day starts and ends, counted in quarter hours from midnight. Hours
 * are built in layers: the standard table, the clinic's overall hours, its own code for the
 * half-day and last the person's code for the day. Each code replaces only the ends it names, so
 * the layers must be applied in that order. clinic_code_for goes the other way and turns hours
 * back into a code.
 */
#include "model/clinic_times.h"

#include "model/day_array.h"
#include "model/records.h"

static const int half_starts[3] = {32, 52, 68}; // 8:00, 13:00, 17:00

static int valid_half(int half) {
    return half >= 0 && half < 3;
}

int default_shift_times(int half) {
    int s = half_starts[valid_half(half) ? half : 0];
    // For the morning this is 33 + 256 * 49 = 12577, meaning 32 to 48.
    return (s + 1) + 256 * (s + CLINIC_HALF_QUARTERS + 1);
}

void apply_time_code(int code, int *start, int *end) {
    if (code & 0xff) *start = (code & 0xff) - 1;
    if ((code >> 8) & 0xff) *end = ((code >> 8) & 0xff) - 1;
}

int clinic_default_code(const service_rec *clinic, int half) {
    return clinic && valid_half(half) ? (uint16_t)clinic->whrs[half] : 0;
}

void set_clinic_default_code(service_rec *clinic, int half, int code) {
    if (clinic && valid_half(half)) clinic->whrs[half] = (int16_t)code;
}

void session_default_times(const service_rec *clinic, int *start, int *end, int half) {
    int table = half_starts[valid_half(half) ? half : 0];
    *start = table;
    *end = table + CLINIC_HALF_QUARTERS;
    if (clinic && half < 2 && clinic->shift_start > 0) {
        int s = clinic->shift_start, e = clinic->shift_end;
        int one_half_day = e - s == CLINIC_HALF_QUARTERS &&
                           (s == half_starts[0] || s == half_starts[1] || s == half_starts[2]);
        // Hours of 30 to 70 give h = 18, so the halves are 30 to 48 and 52 to 70.
        if (!one_half_day && e > s + 4) {
            // A lunch hour in the middle splits the day into two half-days.
            int h = (e - s - 4) / 2;
            *start = half == 0 ? s : e - h;
            *end = half == 0 ? s + h : e;
        }
    }
    apply_time_code(clinic_default_code(clinic, half), start, end);
}

static day_array_rec *times_array(const staff_rec *p, int half) {
    return p && valid_half(half) ? p->clinic_times[half] : nullptr;
}

int clinic_time_code(const staff_rec *person, int half, int index) {
    const day_array_rec *a = times_array(person, half);
    return a && index >= 1 && index <= DAY_LAST_INDEX ? (uint16_t)a->v[index] : 0;
}

int set_clinic_time_code(staff_rec *person, int half, int index, int code) {
    if (!person || !valid_half(half) || index < 1 || index > DAY_LAST_INDEX) return 0;
    if (!person->clinic_times[half]) {
        // Clearing a day that has no array succeeds without making one.
        if (!code) return 1;
        person->clinic_times[half] = new_day_array(person->id);
        if (!person->clinic_times[half]) return 0;
    }
    person->clinic_times[half]->v[index] = (int16_t)code;
    return 1;
}

int session_times_on_day(const service_rec *clinic, const staff_rec *person, int index, int half, int *start,
                         int *end) {
    session_default_times(clinic, start, end, half);
    int code = clinic_time_code(person, half, index);
    apply_time_code(code, start, end);
    return code;
}

int clinic_code_for(const service_rec *clinic, int half, int start, int end) {
    int ds, de;
    session_default_times(clinic, &ds, &de, half);
    // Against defaults of 32 to 48, hours of 34 to 48 give 35; the unchanged end stays 0 and
    // follows later changes to the clinic's defaults.
    return (end != de ? end + 1 : 0) * 256 + (start != ds ? start + 1 : 0);
}
