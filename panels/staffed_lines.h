// Which clinic half-days a person holds on a day.
#pragma once

struct staff_rec;

// Bit 0 a morning clinic, bit 1 an afternoon clinic on day number jd. The
// clinic layer does not record people's clinic sessions yet: no clinic is
// known, 0.
int staffed_lines_mask(const staff_rec *s, int jd);
