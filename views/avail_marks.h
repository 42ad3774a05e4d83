// The small availability marks the painters put beside a person's name
// or in a day cell, with their hover texts: ticks and crosses for
// available and not, the away service's shape, the staff-by and
// other-schedule marks, and the reason a person is or is not available.
//
// Each mark draws on the current drawing target around a centre line (cy)
// and returns the width it took, which the caller advances by.
#pragma once

struct rect_rec;
struct service_rec;
struct staff_rec;
struct win_rec;

// Marker types of draw_marker.
enum {
    MARK_NONE = 0,
    MARK_TICK = 1,
    MARK_CROSS = 2,
    MARK_THIN_TICK = 5,
    MARK_AWAY = 7,
    MARK_AWAY_REQUESTED = 8,
    MARK_AWAY_DENIED = 9,
};

// The colour a marker type takes when the caller gives none (-1).
int marker_color(int type);
// Draws a marker of the type at x on the centre line cy in the colour (-1:
// the type's own); away is the service whose shape types 7 to 9 draw.
// Types 8 and 9 draw only in the person view with request entry. Returns
// the width taken.
int draw_marker(int type, int x, int cy, int colour, const service_rec *away);
// The reason text of an availability answer of type 1 (available) or 2
// (not): in the opt-out mode "Available" / "Requested this day off.", in
// the opt-in mode "Available" / "Did not request to work this day.", the
// time-slot text when the match was by time overlap only; with a name, the
// name, a line break and the reason with its first letter in lower case;
// " (from other sch)" when the answer came from a linked schedule.
int reason_text(int type, const char *name, char *out, int size);
// Draws the reason mark of type 1 or 2 in the rectangle and registers its
// hover text (own_text in place of the reason when given) on the window.
// Returns the width taken.
int draw_reason_mark(int type, const rect_rec *r, win_rec *window, const char *name, const char *own_text);
// The staff-by mark: a cross in colour 12, 5 pixels wide, with the rule's
// name in its tip. Returns 5.
int draw_staffby_marker(int x, int cy, const char *rule_name, win_rec *window);
// Two small circles in colour 51 with the tip "From other sch", the given
// text, or "On %s in %s" of service and schedule. Returns the width taken.
int draw_other_sch_tip(int x, int cy, win_rec *window, const char *text, const char *service,
                       const char *schedule);
// The mark of a failed check of putting the person p (may be null) on the
// line (check_day_after's result, or 0 for none): a run that reached the
// rule's limit draws three dots in colour 12 ("Would have " leads its tip
// for a placement), a run shorter than the rule likes one dot in colour 61
// per further day, a broken day-after link an arrow in the colour (-1 12)
// naming the other line and its day. Returns the width taken.
int draw_seq_marker(int x, const rect_rec *r, int colour, win_rec *window, const staff_rec *p,
                    service_rec *line, int result, int placement);
// The width draw_seq_marker takes for the result of the check just made.
int seq_marker_width(int result);
