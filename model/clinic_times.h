// The hours of clinic half-days. A half-day (0 AM, 1 PM, 2 evening) starts
// at 8:00, 13:00 or 17:00 and lasts four hours, unless the clinic record
// gives the half-day hours of its own (kept in the clinic's first three
// work-hour values), and a person's half-day on one day may carry custom
// hours of its own. Hours are custom time codes: low byte start + 1, high
// byte end + 1, 0 in either byte for "unchanged".
#pragma once

#include <cstdint>

struct service_rec;
struct staff_rec;

enum { CLINIC_HALF_QUARTERS = 16 }; // a clinic half-day lasts four hours

// The standard hours of a half-day, as a custom time code.
int default_shift_times(int half);
// The clinic's default hours of a half-day: from its start and end when it
// has hours that are not one four-hour half-day, else the standard hours;
// the clinic's own half-day hours replace them where set.
void session_default_times(const service_rec *clinic, int *start, int *end, int half);
// The clinic's own hours for a half-day (a custom time code, 0 none).
int clinic_default_code(const service_rec *clinic, int half);
void set_clinic_default_code(service_rec *clinic, int half, int code);
// A person's custom hours of a half-day on a day index (0 none).
int clinic_time_code(const staff_rec *person, int half, int index);
// Sets them; the person's array is made when missing. 0 when it cannot be.
int set_clinic_time_code(staff_rec *person, int half, int index, int code);
// The hours of a person's half-day on a day index: the clinic's defaults,
// then the person's custom hours. Returns the person's custom code.
int session_times_on_day(const service_rec *clinic, const staff_rec *person, int index, int half, int *start,
                         int *end);
// The code that stores start and end as custom hours against the
// half-day's defaults; 0 when they are the defaults.
int clinic_code_for(const service_rec *clinic, int half, int start, int end);
// Start and end of a code over defaults.
void apply_time_code(int code, int *start, int *end);
