// The schedule-row text form of the Clipboard: "Tarvex: copy of schedule
// row" followed by " %d" for each day index 1..N of a line's day array
// (N 1164 in a call and shift schedule, 435 in a block schedule), no line
// break after it.
#pragma once

#include <cstdint>

#define ROW_CLIP_HEADER "Tarvex: copy of schedule row"

extern unsigned char row_clip_ready; // the Clipboard held a row copy at the last check_row_clipboard

// Days a row copy carries in this schedule.
int row_clip_days();
// Writes the form of values[1..n] into buf (size bytes); the length, -1
// when it does not fit.
int row_clip_format(const int16_t *values, int n, char *buf, int size);
// Whether text is a row copy: the header and more than 4 values within its
// first 60 characters.
int row_clip_is_copy(const char *text);
// Reads up to 1165 values of a row copy (from the character after the
// header) into out[0..]; the number read.
int row_clip_parse(const char *text, int *out, int max);
// 1 when the Clipboard holds a row copy and the cursor is on the row
// heading of a call or shift page; sets row_clip_ready by the Clipboard alone.
int check_row_clipboard();
