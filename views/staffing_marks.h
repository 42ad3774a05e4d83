// The marks of missing and extra people that a line's staffing requirement
// leaves on a cell or a box's item, with their hover text.
#pragma once

#include "model/rect.h"

struct service_rec;
struct staff_rec;
struct win_rec;

// An owner-drawn item is drawn on a canvas of its own: the place of that
// canvas in its control, added to the hover region of the next
// draw_staffing_marks on a control (then set back to 0, 0).
extern point_rec staffing_tip_origin;
// Draws the |d| marks of one requirement entry (d = tally - requirement)
// in a stack at x, anchored at y by its bottom (anchor 0), centre (0.5) or
// top (1); only marks strictly inside the vertical range of clip (null:
// the drawing layer's clip) are drawn. An extra person is a plus sign in
// colour 1, a missing one a double dash in colour 12; the pen is 2 wider
// while printing. A hover region over the stack carries staffing_tip_text
// of the last tally (cut to STAFF_TIP_MAX characters), on the main window
// (window null or the main window), else as a tip of the control window.
// Returns the number of marks drawn.
int draw_staffing_marks(int y, int x, int d, double anchor, const rect_rec *clip, int tally_kind,
                        win_rec *window, const service_rec *line, int entry, staff_rec **listed);
