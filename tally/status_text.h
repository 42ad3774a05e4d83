// The day status text: what a person's day looks like, in a few words.
//
// The painters register it as the hover text of a person's cells, the
// hover tip shows it, the clinic box uses it, and the InfoBox's
// availability strip shows it for the day under the mouse. The flags are
// computed by the caller; this file only reads them.
#pragma once

#include <cstdint>

struct staff_rec;
struct win_rec;

// The status flags of a cell.
enum status_flag_code {
    ST_REQUEST = 1,      // show the person's request covering the day
    ST_SERVICES = 2,     // list the services worked that day
    ST_WANTS = 4,        // requested to work / opted in; block schedules: list the services too
    ST_OFF = 8,          // requested off; block schedules: say why the person is off
    ST_AM = 16,          // a clinic in the morning
    ST_PM = 32,          //   in the afternoon
    ST_EVE = 64,         //   in the evening
    ST_SERVICES2 = 128,  // list the services worked that day
    ST_NAMED_CODE = 512, // the unavailability comes from a day code whose target is named
    ST_OFF_YEAR = 1024,  // also: block schedules, off this year's block schedule
};

// The InfoBox's availability strip (null until the InfoBox makes it), the
// width of one of its days, and the reader of a person's strip flags at a
// day position (null: no flags).
extern win_rec *avail_strip_hwnd;
extern int8_t strip_day_width;
extern int16_t (*strip_flags_of)(const staff_rec *p, int position);

// Composes the status text of the person's day (a day number) into out,
// never more than size bytes with its end. popup: shown in a popup rather
// than as a cell's hover text. Returns 0.
int cell_status_text(char *out, int size, unsigned flags, staff_rec *p, int day, int popup);
// The text for the day under the mouse in the InfoBox strip, for a person
// by id; *span_left and *span_right (either may be null) get the strip day's
// x span for the tip's place. Returns 0.
int day_popup_text(char *out, int size, int person_id, int *span_left, int *span_right);
// The day position under the mouse in the strip: its client x over the day
// width; 0 without a strip.
int strip_day_at_mouse();
// The separator before a further piece: nothing after an empty text or a
// line break, else a line break (a blank while the view is exported as
// tab text).
const char *status_text_sep(const char *text);
// The separator of an item: nothing after an empty text or a line break,
// else a blank.
const char *item_sep(const char *text);
