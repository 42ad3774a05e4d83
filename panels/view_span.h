// The view span of the current page (the days its view shows) and the
// spinner values of the InfoBox's date pages.
#pragma once

struct win_rec;

enum { VS_NO_REPAINT = 1 };

enum {
    VIEW_SPAN_MIN = 15,    // a span cut at the schedule's end keeps at least this many days
    VIEW_SPAN_DELAY = 500, // typed spans and block dates apply after this much quiet (ms)
    VIEW_SPAN_RESET = 100, // a spun span repaints after this (ms)
};

// Spinner values of the date pages: on call, shift and clinic pages the
// view span's first day and length; on a block page the cursor block's
// start and length, and its split day (days from its start).
extern int span_start;
extern int span_days;
extern int span_saved_days;     // the span length to return to
extern int half_day;            // 1 .. block length - 2
extern unsigned char span_hold; // the calling box keeps the focus (cleared by every set_view_span)
extern int span_pending;        // a typed span length timer 17 applies, 0 none

// Steps the view span's length (items 1066, 1069) or its first day (1067)
// by step within the schedule, showing the length in item 1070 of the
// dialog. Returns 1 when a value changed.
int spin_day_range(win_rec *dialog, int item, int step, int *start, int *days);
// span_saved_days becomes span_days; the page takes the span at once and
// repaints when timer 17 fires.
void reset_view_span();
// Gives the current page the span from span_start, span_saved_days long,
// cut at the schedule's end (at least 15 days); a start before the
// schedule's first day beeps and only puts span_start on it. With flags
// the title, tallies, cursor and the view follow, and the boxes that show
// the span refresh. Returns 1 when the page's span changed, 0 when it did
// not, -1 for a start before the first day.
int set_view_span(int flags);
// What timer 17 does: a pending typed length becomes the saved length,
// and the span is applied with everything that follows it.
void view_span_timer();
// The current page's own day range as its view span (the view period's
// hook); repaints unless VS_NO_REPAINT. Returns what set_view_span does.
int apply_page_view_span(int flags);
