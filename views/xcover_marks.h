// The cross-cover markers of block cells: a row of glyphs in the colour
// slots of the rotations a cell's cross cover involves, a tick for the
// people who give cross cover while full markers are on, and the hover
// text that names the rotations. The page painters call these for every
// rotation cell while the markers are on (settings.xcov_markers 1, or 2
// for full markers).
#pragma once

#include "model/rect.h"
#include "model/records.h"

enum { XC_TICK_COLOR = 15 };

// Set when the member colours of a group were worked out and one member was
// not a "From" rotation (any more): the group holds a stray member.
extern unsigned char xc_stray_member;

// Draws the glyphs of a cross-cover value at (x, y): one in its colour slot
// for a rotation id (marking the rotation as shown in the legend), one per
// member in the members' slots for a group id (the slots worked out on
// first use, the members marked shown too). With a step the row starts at
// x + count x glyph_step x step, so that -1 ends it at x. name (size bytes,
// may be null) gets the rotation's or group's name, "??" when there is
// none. Returns the x after the last glyph.
int draw_group_dots(int id, int x, int y, char *name, int size, int step);
// The markers of one cell of a person on a rotation at a block (block view)
// or day index, in rectangle r: for a "To" rotation, or for any rotation
// with full markers, the rotations of its cross cover are found; when there
// are any the cell gets its glyph row (the person's value for "To", the
// rotation's own glyph for "From"), right-aligned for the second half of a
// split block (half set), else left-aligned, a tick after it for a "To"
// cell with full markers, and a hover text ("X-cover %s" with the value's
// name, "Get x-coverage from %s" with the givers' rotations). With full
// markers a "From" rotation's block split in halves then draws the second
// half's rotation the same way (second is set for that call). Returns the
// number of rotations found, 0 when nothing was drawn.
int xcover_cell_text(staff_rec *person, service_rec *rotation, int index, const rect_rec *r, int half,
                     int second);
