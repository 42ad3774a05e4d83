// The small availability marks painters put beside a person's name, with
// their hover texts.
//
// Only the mark of an assignment elsewhere is declared here, for the
// rules' own painters; it is drawn with the other marks in
// views/avail_marks.cpp.
#pragma once

struct staff_rec;
struct win_rec;

// The mark of a person who is away or on another schedule on the day index,
// at x, y of the window (its hover region on the control, -1 the window
// itself): a small cross whose tip names the away service of the day, or
// the linked schedule's service and that schedule. Returns the width it
// took, which the caller advances by (0 for no person or day).
int draw_sched_marker(int x, int y, staff_rec *s, int index, win_rec *window, int control);
