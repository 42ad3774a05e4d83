// The small marks inside table cells and the clinic column: a person's
// regular weekly clinics right of the block table, requests over block
// cells, the locked, remote, extra-pay and vacation-credit marks of a day,
// the staff-by frame, the rotation label of call cells and the padlocks of
// the cursor cell. Each mark registers the hover text that explains it.
#pragma once

#include <cstdint>

#include "model/rect.h"
#include "model/records.h"

enum {
    CLINIC_WEEK_SLOTS = 15, // Monday to Friday, three half-days each
    CLINIC_SLOT_TEXT = 91,  // a slot's clinic text: at most 90 characters
    CLINIC_COL_TEXT = 200,  // the clinic column's text
    HOT_REQUEST_PIP = 302,  // hover kind of a request bar
    HOT_REQUEST_CLICKS = 0x1C0000,
    DM_EXTRA_PAY = 0x03,
    DM_LOCKED = 0x0C,
    DM_LOCKED2 = 0x08,
    DM_REMOTE = 0x30,
    DM_REMOTE2 = 0x20,
    DM_PTO = 0x40,
};

// A person's weekly clinic slots (Monday AM, Monday PM, [evening,] Tuesday
// AM, ...): whether each is set, its clinic text and, for a slot held only
// part of the period, its first and last week.
struct clinic_week_rec {
    uint8_t set[CLINIC_WEEK_SLOTS];
    uint8_t partial[CLINIC_WEEK_SLOTS];
    int16_t first_week[CLINIC_WEEK_SLOTS], last_week[CLINIC_WEEK_SLOTS];
    char text[CLINIC_WEEK_SLOTS][CLINIC_SLOT_TEXT];
};

// Options of the marks that the settings do not keep.
struct mark_opts_rec {
    uint8_t remote_hl;    // fill a remote day's cell
    uint8_t extra_pay_hl; // fill an extra-pay day's cell
};
extern mark_opts_rec mark_opts;

// 0 no clinic column, 1 the column, 2 the column with clinic names.
int clinic_display_mode();
// How many half-days a day has: 2, or 3 with evening clinics.
int clinic_half_days();
// One half-day (0 AM, 1 PM, 2 evening) of a person's weekly pattern over
// the days [first, first + ndays) into slots.
int clinic_week_pattern(const staff_rec *person, int half, int first, int ndays, clinic_week_rec *slots);
// A person's weekly slots: the weekly settings, then what the clinic days
// of the period show. Returns 0.
int clinic_patterns_of(const staff_rec *person, int first, int ndays, clinic_week_rec *slots);
// The clinic column text of a person from the slots into out (markup, e.g.
// "Mo^{ am}"); *partial is set when a partial-year slot is listed. Returns
// the number of entries.
int clinic_column_text(const clinic_week_rec *slots, int names, char *out, int size, int *partial);
// Paints (or exports) the clinic column cell of row (0 the heading
// "Clinics") for a person into r. Returns the width of the text.
int draw_clinic_cell(int row, staff_rec *person, const rect_rec *r);
// The clinic days of a person's cell in the by-service view of a block
// page: at the cell's right a grid of Monday to Friday by AM (top) and PM
// (bottom), each weekly clinic slot of the person over [first, first +
// ndays) filled, red when more than two of the column's people (the n of
// people) hold that slot, with a red square inside when exactly two do.
// Returns the number of slots filled.
int draw_clinic_days_grid(const staff_rec *person, const staff_rec *const *people, int n, int first,
                          int ndays, const rect_rec *r);

// A request bar over a block cell: centred at x (0 the cell's centre),
// outline colour, half width (negative: the kind colour's fill) or 0.
// Returns the x used.
int draw_request_pip(const rect_rec *r, int x, int outline, int half_w, int kind);
// The person's requests that overlap block column col, one bar each over
// the overlapped part. Returns 0.
int draw_block_requests(staff_rec *person, const rect_rec *r, int col);

// A record's 16-bit day-mark word of a day index (0 without marks).
int day_mark_word(const obj_rec *r, int index);
// The marks of the row record's day (remote, locked, extra pay, vacation
// credit) with their hovers. Returns the number of marks drawn.
int draw_day_marks(const rect_rec *r, const obj_rec *rec, int index, int has_highlight);

// The frame of a person who should not be on a line: outline inside the
// cell and the hover ("%s should not be on %s for %s\rper %s'%s'." with a
// rule, else "%s is not on %s for %s."). Returns 0.
int draw_staffby_frame(const staff_rec *person, const service_rec *line, int jd, const rect_rec *r,
                       int is_cursor, const obj_rec *rule);

// A service's label: its cross-cover label, else its name's first letter.
// Returns the number of characters.
int row_label(const service_rec *s, char *out, int size);
// The rotation of a person on a call page's line, written in the cell's
// bottom-left corner. Returns 1 when drawn.
int draw_rotation_label(const staff_rec *person, int index, const rect_rec *r, const service_rec *line);
// The padlocks of the cursor cell when its service (or the second one)
// locks its assignments; returns whether a service locks them.
int draw_lock_badges(const rect_rec *r, const service_rec *s, int is_cursor, const service_rec *second);
