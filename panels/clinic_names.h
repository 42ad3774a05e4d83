// The names of a person's clinics.
#pragma once

struct staff_rec;

// The name of the person's clinic in a half-day (0 morning, 1 afternoon,
// 2 evening) of a day index, or null when there is none.
const char *clinic_row_name(const staff_rec *p, int half, int index);
