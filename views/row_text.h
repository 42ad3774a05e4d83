// Display texts of row records for headings.
#pragma once

struct obj_rec;

// The display text of a row's record into out (size bytes): for a shift
// line its hours on the day index (that day's custom hours, else its
// own) as "7a-7p"; for any other record its name. Returns the length.
int row_display_text(const obj_rec *r, char *out, int size, int index);
