// Painting a split shift cell: the names of the two or three people who
// share the day, each in a part of the cell, and the split marker at each
// takeover with the split's hover text.
//
// The table and calendar painters call draw_split_cell for a cell whose day
// is split; a probe pass of the same painter (probe_split_cell) lays the
// cell out without drawing and tells whether a point lies over the
// partner's part, which is how a click on a split cell finds the partner.
// Rectangles are the drawing layer's, sides inclusive.
#pragma once

#include <cstdint>

#include "model/rect.h"
#include "model/records.h"

// What the calling painter asks to have emphasised in the parts: a part
// whose person is one of these (or every part, with `all`) is drawn on a
// filled background.
struct split_marks_rec {
    int mark_id;      // the first person to emphasise (colour 11)
    int second_id;    // the second (colour 14, 16 without `selected`)
    int pinned_id;    // the page's highlighted person (colour 62)
    uint8_t all;      // the page's emphasis switch: every part
    uint8_t selected; // the painter's flag that turns 16 into 14
};

// The probe pass: while split_probe is set draw_split_cell draws nothing
// and sets split_probe_hit to 1 when split_probe_point (client
// coordinates) lies over the partner's part, else to 0.
extern uint8_t split_probe;
extern point_rec split_probe_point;
extern uint8_t split_probe_hit;

// Paints the split cell r of a line on a day index: the first person
// (the day value), the partner and the third person of a three-way split.
// In table view the names stand side by side (first at the left, partner
// at the right, the third in between); in calendar view they are stacked
// in the order of the day, first and partner swapped when `person` (the
// person the cell shows) is the partner. y is the text baseline of a table
// row (outside r: centred). view_col and row place the cell in an export.
// marks may be null. Returns 1, 0 when the day is not split.
int draw_split_cell(const rect_rec *r, int y, staff_rec *person, staff_rec *partner, service_rec *line,
                    int index, int view_col, int row, const split_marks_rec *marks);
// The split marker in r made square: an upper quadrilateral in colour 1
// and a lower one in colour 4, outlined in 15 (all in 7 when not active);
// with an outline width a frame of that width in colour 0 around it.
void draw_split_marker(const rect_rec *r, int outline, int active);
// Lays out the split cell r of the line's day (nothing drawn, no hover
// region) and answers 1 when pt lies over the partner's part, else 0.
int probe_split_cell(const rect_rec *r, service_rec *line, int index, point_rec pt);
// The partner's record when the cursor cell is split and the mouse is over
// the partner's part of it, else r (in calendar view the cell is placed by
// the calendar painter).
obj_rec *split_partner_at_cursor(obj_rec *r);
