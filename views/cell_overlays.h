// What the painters lay over a cell after its text: the half-day glyphs,
// the clinic marks of a person on call and shift pages, the half-day
// markers of clinic cells, the cursor-match fill of a line's cell, the
// staffing-level slot bars, the availability marker of a person being
// placed, and the clinic column's text measured once per person.
//
// Every mark registers the hover text that explains it on the main window
// (none on paper); nothing is drawn while drawing is off or exporting.
#pragma once

#include "model/rect.h"
#include "model/records.h"

struct win_rec;

enum {
    HALFDAY_UP = 1,      // an AM marker: a shaft with its head at the top
    HALFDAY_DOWN = 2,    // a PM marker: the head at the bottom
    HALFDAY_BRACKET = 4, // an evening marker: three strokes and a bar
};

// The half-day glyphs, 5 x draw_scale high with their top-left corner at
// (x, y), in the colour; out (may be null) gets the glyph's rectangle.
// With bound the glyph is pushed inside it. Return 0.
int draw_up_marker(int x, int y, int color, rect_rec *out);
int draw_down_marker(int x, int y, int color, rect_rec *out);
int draw_halfday_marker(int x, int y, int color, rect_rec *out, int kind, const rect_rec *bound);

// The clinic marks of a person on a day index in a cell from top to bottom
// with its right edge at x: the day's AM and PM labels and evening marker,
// the post-call (next-day) arrow of the next day's clinic and the chevrons
// of the clinics two days ahead. window null: hovers on the main window.
// Returns the half-day bits of the day.
int draw_clinic_marks(staff_rec *person, int index, int x, int top, int bottom, win_rec *window, int item);

// The half-day markers of a clinic cell at its right edge (flags: bits 1
// AM, 2 PM, 4 evening, 0x18 cancelled, ruled first), and on screen the
// highlighted person's fill. *point is the text point; flag the painter's
// ask for the label. Returns 1 when something was drawn.
int draw_clinic_day_marks(const rect_rec *r, int flags, point_rec *point, int flag, int flags2, int index,
                          int row);

// The availability marker of the person being placed (the highlighted
// person while "available days" is on) in a line's cell. Returns 0.
int draw_avail_marker(const obj_rec *row, int index, const rect_rec *r);

// The marks of a call or shift page's cell after its text: the person's
// day marks, the coverage dots of the day and the availability marker.
// Returns 0.
int draw_row_day_overlays(int index, int row, const rect_rec *r, int pattern_color, int flags);

// A line cell that holds a person (kind the cell kind, position the cell's
// highlight kind): the cursor-match fill, the staffing level's slot bars
// and, with the clinic-days option, the person's clinic marks. Returns 0.
int draw_service_cell_overlays(int col, int row, const rect_rec *r, int kind, int position);

// Measures a person's clinic column text once, on the block page of the
// person's staff type with drawing off, and stores it in the person.
int measure_clinic_text(int row, staff_rec *person);
