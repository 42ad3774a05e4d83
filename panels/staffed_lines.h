// Which clinic half-days a person holds on a day.
#pragma once

struct staff_rec;

// Bit 0 a morning clinic, bit 1 an afternoon clinic, bit 2 an evening
// clinic of the person on day number jd after every cancellation rule
// (clinic_slots_mask with the rotation's permission); 0 on a day whose
// clinics were cancelled.
int staffed_lines_mask(const staff_rec *s, int jd);
