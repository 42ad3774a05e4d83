// Availability marks. See avail_marks.h.
#include "rules/avail_marks.h"

// Ignores its arguments, draws nothing and reports a width of 0.
int draw_sched_marker(int x, int y, staff_rec *s, int index, win_rec *window, int control) {
    (void)x;
    (void)y;
    (void)s;
    (void)index;
    (void)window;
    (void)control;
    return 0;
}
