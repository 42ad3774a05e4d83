// A shift line's active dates in the table: the days outside its begin and
// end dates are outlined or filled, with a hover that says when the line
// stops or begins being staffed.
#pragma once

#include "model/rect.h"
#include "model/records.h"

// 1 when the service's active dates do not meet the day, else 0.
int svc_inactive_on(const service_rec *s, int jd);
// Whether day jd lies outside the line's begin and end dates (1) or not
// (0); nothing unless shift date notes are shown (show_shift_date_notes,
// views/repaint.h). With a rectangle the
// cell is marked and the hover registered; has_value says the line holds a
// value that day.
int draw_shift_date_note(const service_rec *line, int jd, const rect_rec *r, int is_cursor, int has_value);
