// Tally weights and point adjustments as the tally engine reads them.
//
// A line's twelve weights (service_rec::weights) hold the weekday weights
// Sunday to Saturday in hundredths (100 a weight of 1), the "Mon-Fri",
// "Sat && Sun", extra-hour-credit and weekend-weight-for-holidays switches
// and the holiday weight. A person's or line's per-day adjustments are
// coded in one 16-bit entry: odd entries are 2v + 1 for v hundredths, even
// ones 2u for u whole units (values beyond 160 units), 0 none.
#pragma once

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
