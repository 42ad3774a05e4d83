// The special-day highlight box ("SPDY"): colours the date headings of the
// current page's days, for a run of days or weeks from the cursor day or
// for every Nth day or week up to a date, with a caption per colour.
//
// A page keeps its colours in its special-day array (one value per day
// index, 0 none, 1 Red to 6 Yellow); the six captions belong to the
// document. The painters draw a coloured heading through
// draw_holiday_mark.
#pragma once

struct win_rec;

enum {
    SPDY_APPLY = 81,
    SPDY_COLOR = 1530,
    SPDY_COUNT = 1531,
    SPDY_MODE = 1532,
    SPDY_UNIT = 1533,
    SPDY_UNTIL = 1534,
    SPDY_DATE = 1535,
    SPDY_CAPTION = 1536,
    SPDY_CAPTION_LABEL = 1537,
    SPDY_CAPTION_MAX = 14,
};

// The box's choices: colour 0 to 6; mode 0 "for", 1 "every"; the count's
// list index (for: 1 to 48, every: 1st to 14th); unit 0 day, 1 week; the
// until list's index and the day numbers it offers; the cursor day index
// the box last showed.
struct spdy_state_rec {
    int color, mode, count, unit, until;
    int until_days[3];
    int until_count;
    int shown_index;
};
extern spdy_state_rec spdy_state;
extern win_rec *spdy_hwnd;

// Focuses the box when open, else opens it. 1 when it is open afterwards.
int open_spdy_dialog();
void close_spdy_dialog();
// Brings the box up to date with the cursor day; 0 while it is closed.
int refresh_special_days_box();
// Apply: colours the days the choices name from the cursor day. Returns
// the number of days set.
int apply_special_days();
// Reads the combos into spdy_state.
void read_spdy_controls();
// A combo's selected index; an unset one is set to its first entry.
int spdy_combo_sel(int control);
// The days after the cursor day that "for" colours (count × unit - 1).
int spdy_span_days();
