// Custom shift times of a day and the custom hour tally.
#pragma once

#include <cstdint>

struct service_rec;

// A line's default hours saved by custom_times: start, end, length and the
// two default offsets packed (bits 0-1 start, bits 2-3 end).
struct saved_times {
    int32_t start, end, length;
    int32_t offsets;
};

enum { CT_APPLY = 0, CT_RESTORE = 1, CT_STORE = 2 };

extern unsigned char offsets_only_mark; // the day differs from the defaults by its 5-minute offsets alone

// Mode CT_APPLY saves the line's defaults and puts the day's custom hours
// in their place, returning the day's custom code; CT_RESTORE puts the
// defaults back; CT_STORE makes the line's current times the day's custom
// hours and then restores the defaults (answer 0).
int custom_times(service_rec *line, saved_times *saved, int mode, int index);
// The X button: the day leaves its custom hours, or rejoins the automatic
// run around it when both sides of the run agree; the line's 5-minute
// offsets of the day are cleared.
void custom_time_reset_day(service_rec *line, int16_t *array, int index);
// A time written in a unit of units_per_hour to a day, in quarter hours
// (x * 4 / units_per_hour; quarter hours stay as they are).
int quarters_of(int x, int units_per_hour);
// A schedule written in another time unit: every line's start, end and
// custom codes become quarter hours, kept in their ranges.
void times_to_quarters(int units_per_hour);
// The cursor day's custom hours of the cursor row's line go back to the
// standard hours (or the automatic run around the day); the cell is
// repainted and the custom shift times box refreshed.
void reset_cursor_custom_time();
// "%d:%02d" of hours (in quarter hours) with the 5-minute offsets of the
// last shift_hours call.
const char *hours_text(int quarters, char *buf, int size);

// The custom hour tally: a weekday window (quarter hours; both 0 unset),
// weekend and holiday treatment, and the running total that the tally
// engine reads.
extern int32_t hour_tally_start, hour_tally_end;
extern uint8_t hour_tally_weekends; // 1 "Include all weekend hours"
extern uint8_t hour_tally_holidays; // 0 as normal days, 1 include all, 2 exclude all
extern int32_t hour_tally_total;
// Adds the line's quarter hours that fall in the window on a weekday
// (0 Sunday) to hour_tally_total; returns what it added.
int tally_custom_hours(const service_rec *line, int weekday, int holiday);
