// The small availability marks painters put beside a person's name, with
// their hover texts.
//
// Only the mark of an assignment elsewhere is declared so far, and it draws
// nothing yet: the marks' shapes and the reasons behind their texts come
// with the person view and its available-staff cells.
#pragma once

struct staff_rec;
struct win_rec;

// The mark of a person who is away or on another schedule on the day index,
// at x, y of the window (its hover region on the control, -1 the window
// itself). Returns the width it took, which the caller advances by; draws
// nothing and returns 0 for now.
int draw_sched_marker(int x, int y, staff_rec *s, int index, win_rec *window, int control);
