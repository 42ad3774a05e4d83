// Times of day and shift hours.
//
// A time of day is a count of quarter hours (`qhour`): 4 an hour, 96 a
// day; a start lies in 0-95 and an end may run to 192, into the next day.
// A line whose end lies at or before its start runs overnight. With
// 5-minute increments on (FMTI) each start and end also carries an offset
// of 0, 1 or 2 (0, 5 or 10 minutes past its quarter hour).
//
// A day's custom hours (`custom_time_code`) are 16 bits: the low byte the
// start quarter hour + 1, the high byte the end quarter hour + 1, 0 in a
// byte meaning the line's own time. Bit 0x80 of the low byte marks hours
// set automatically as the holder's usual hours. The per-day offsets hold
// the start offset + 1 in bits 0-1 and the end offset + 1 in bits 2-3.
#pragma once

#include <cstdint>

struct obj_rec;
struct service_rec;
struct rect_rec;

enum {
    QH_PER_HOUR = 4,
    QH_DAY = 96,
    CT_AUTO = 0x80, // custom hours set automatically
};

// What the last shift_hours call found.
struct shift_hours_rec {
    int start;          // quarter hours
    int end;            // + 96 for an overnight shift
    int length;         // quarter hours
    int after_midnight; // the end of an overnight shift, else 0
    int offset_start;   // the 5-minute offsets, 0-2
    int offset_end;
};
extern shift_hours_rec last_shift;
extern int meal_break_q;               // shift_day_hours: the meal break in quarter hours, 0 none
extern float last_whole_hours;         // shift_day_hours: the whole shift's hours
extern int slot_count;                 // slots of a longer window than a day (0: 96)
extern int name_hours_leftover;        // parse_name_hours: minutes past the last whole quarter
extern unsigned char name_hours_moved; // parse_name_hours moved the first time to the afternoon
// While the tally engine gathers the custom hour tally, every day index
// that shift_hours sees past the last one counted is added to the tally.
extern unsigned char hour_tally_gathering;
extern int hour_tally_last_index;

int time_in_shift(int t, const service_rec *line);
int custom_time_value(int code);
// The start, end and offsets of a line on a day index with that day's
// custom hours applied.
void day_shift_times(const service_rec *line, int index, int *start, int *end, int *off_start, int *off_end);
double shift_hours(service_rec *line, int index);
double shift_day_hours(service_rec *line, int index, int16_t *firsts, int16_t *lasts, int value,
                       uint8_t *slots);

int parse_name_hours(service_rec *line, int out[2]);
int parse_time_of_day(char *text, int *t);
void locate_name_hours(service_rec *line, const char *lower, const char *compact, int start, int end);
void flag_name_hours_mismatch(service_rec *line);
// Rewrites the hours part of the line's name (where locate_name_hours
// found it) to the line's current hours text; 1 when the name changed.
int sync_shift_name_hours(service_rec *line);
// The click on a line's mismatch mark: offers to set the line's hours to
// those its name implies (No, or a name without two times, opens the
// custom shift times box). Returns 1 when the hours were changed.
int ask_name_hours(int line_id);
// Opens the custom shift times box (panels/box_refresh.h's open_late_box),
// set by the shell at start; null does nothing.
extern int (*late_box_hook)();

int16_t *default_shift_hours(service_rec *line, int value, int index);
// Steps of default_shift_hours: the usual custom time of a holder on lines
// like this one before a day (0 none), the tally of one line's days, and
// the store of a code on a day.
int find_usual_custom_time(service_rec *line, int value, int index);
int count_custom_time_uses(const service_rec *line, int value, int index, int codes[10], int counts[10],
                           int *kinds, int *uses);
int16_t *store_day_custom_time(service_rec *line, int index, int code);

// ---- Clocks and marks (drawn in the current drawing target) ----

extern unsigned char custom_hours_marks_off; // the custom-hours marks are hidden
extern unsigned char row_heading_drawing;    // the painters draw a row heading now
// A small clock face showing a time (with a 5-minute offset 0-2); the hover
// text, when given, is registered over it outside printing. Returns 1.
int draw_clock(int qhour, const rect_rec *r, int color, const char *hover);
int draw_clock_offset(int qhour, int offset, const rect_rec *r, int color, const char *hover);
// The clock mark at x of a line whose name and hours are out of step (its
// mismatch byte 255), with the hover text that offers the fix; 1 when drawn.
int draw_hours_mismatch_mark(const service_rec *line, const rect_rec *r, int x);
// The clocks of a day's custom hours set by hand (the offsets in bits 16-19
// of code): one for the start and one for the end where they differ from
// the hours the row heading shows, else from the line's, each with the
// range as its hover text. Automatic hours (not on a row heading) get a
// note marker whose hover text names them. Returns how many clocks were
// drawn (0-2).
int draw_custom_hours_mark(const service_rec *line, int code, const rect_rec *r, int index);
// The width one of those clocks takes in a rectangle, with its gap.
int custom_hours_mark_width(const rect_rec *r);

// A zero-filled block for a note record of a text length (length + 256 bytes).
void *note_alloc(int length);

// ---- Time texts ----

// Two quarter-hour times as "start<separator>end", each in the style of
// format_time_of_day (0 "7:30 am", 1-3 "7:30p", 4 "07:30"). Returns the
// length.
int format_time_range(int start, int end, char *out, int size, const char *separator, int start_style,
                      int end_style);
// The line's start and end on the day (its custom hours or its own)
// joined by "-". Returns the length.
int shift_time_text(const service_rec *line, int index, char *out, int size);
// The display text of a row's record into out (size bytes): for a shift
// line its hours on the day index (that day's custom hours, else its
// own; index 0 its own) as "7a-7p"; for any other record its name.
// Returns the length.
int row_display_text(const obj_rec *r, char *out, int size, int index);

// A quarter-hour time of day as text into out (24 bytes): style 4 "07:30",
// 1-3 "7:30p", 0 "7:30 am" (with prefix: "- " / "To " before it). Returns
// the length written.
int format_time_of_day(int slot, char *out, int prefix, int style, int five_minutes);
extern const char *long_time_format; // replaces the long time-of-day format for one call
