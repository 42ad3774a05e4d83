// The names of a person's clinics.
#pragma once

struct staff_rec;

// Which half-day clinic_row_name reads.
enum { CLINIC_WHICH_AM = 1, CLINIC_WHICH_PM = 2, CLINIC_WHICH_EVE = 4 };

// The name of the clinic in the person's evening (which 4), morning (which
// 1) or afternoon (any other value) array at a day index. The entry is
// looked up with its flag bits, so a cancelled or kept entry names no
// clinic. Null without a person, an entry or its clinic.
const char *clinic_row_name(const staff_rec *p, int which, int index);
