// Tally weights and point adjustments as the tally engine reads them.
//
// A line's twelve weights (service_rec::weights) hold the weekday weights
// Sunday to Saturday in hundredths (100 a weight of 1), the "Mon-Fri",
// "Sat && Sun", extra-hour-credit and weekend-weight-for-holidays switches
// and the holiday weight. A person's or line's per-day adjustments are
// coded in one 16-bit entry: odd entries are 2v + 1 for v hundredths, even
// ones 2u for u whole units (values beyond 160 units), 0 none.
#pragma once

#include <cstdint>

struct obj_rec;

// Whether any line has a weekday weight other than 100; sets
// weight_precision (0 whole weights, 1 some tenths, 2 some hundredths).
// Returns 1 in use, else 0.
int day_weights_in_use();
// The decoded adjustment of a day in hundredths: kind 1 the point
// adjustment, 2 the vacation/PTO adjustment. 0 for a day index outside
// 1-1164 or a record without that array.
int get_point_adjust(const obj_rec *r, int index, int kind);
// The entry that stores v hundredths (rounded to whole units past 160).
int encode_point_adjust(int v);

// A weight or adjustment typed as a number, in hundredths (values of 1000
// or more times 100, others times 100.001 so that two decimals keep their
// last hundredth).
int weight_from_text(const char *text);
// "%g" of value / 100 up to 160 units, "%d" beyond; empty for 0 or when
// on is off. Returns the length.
int format_hundredths(int value, char *text, int size, int on);
// Stores a weight typed into index (0-6 the weekdays, 11 the holiday);
// with share, "Mon-Fri" (w[7]) gives Monday to Friday one value and
// "Sat && Sun" (w[8]) the weekend days.
void enter_day_weight(int32_t *w, int index, int value, int share);
// A switch just checked (which 7 "Mon-Fri", 8 "Sat && Sun") copies one
// value to its days: the edited weekday's, else the first that is not 100
// (Mon-Fri), or Sunday's, else Saturday's.
void share_weekday_weights(int32_t *w, int which, int edited);
// Stores an adjustment of value hundredths on a day of a record (kind 1
// points, 2 vacation/PTO), with its day flag. Refuses 16000 units or more
// with "Point adjustments must be < 16000." (returns 0, nothing stored).
int set_point_adjust(obj_rec *r, int index, int value, int kind);
// 1 and the number when a note's text holds "Tally weight adj. =" (any
// case) followed by a number; else 0.
int parse_weight_adj(const char *text, double *number);
