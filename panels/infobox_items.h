// The InfoBox's owner-drawn items: measuring, the weekday availability
// buttons, the list-option buttons, and each item of the selection list
// 1047 (a person with name and abbreviation, request bar, note marker,
// weekend ticks and tally bars, or a site with its share on the GME page).
#pragma once

#include <cstdint>

struct draw_item_rec;
struct measure_item_rec;
struct staff_rec;

extern int8_t infobox_top_index;        // the list's top index at the last item drawing, -1 none
extern unsigned char infobox_remeasure; // 0 idle, 1 re-measure requested, 2 re-measure now
extern int infobox_widest;              // the widest text drawn since measuring began (1: measuring)
extern uint8_t infobox_col_width[3];    // the measured column width per name mode (0 not measured)

// Item heights (1.5 times, combo 1061 3 pixels lower) and the
// multi-column list's column width. Returns 1.
int infobox_measure_item(measure_item_rec *mi);
// Draws an owner-drawn item of the InfoBox; 1 when it was one of its own.
int infobox_draw_item(const draw_item_rec *di);
// The day a date button of the page shows (1395 the first, 1396 the last):
// in the all-staff view the custom tally range's, else the view's; 0
// without a page.
int infobox_date_button_day(int id);

// The palette code of a request kind's bar (10, 53, 63, 45, 12 for kinds
// 1 to 5; 10 for another).
int request_bar_colour(int kind);
// A person's request on a day: its tip text into text and the colour of
// its bar; 0 for a block-schedule request over 100 days (no bar, the tip
// stays), -1 for no request.
int request_highlight(const staff_rec *p, int day, char *text, int size);
// Fits a name into room pixels for the list's name column: mixed case
// first, then shortened one character at a time, never below 8 characters.
// Returns the length kept.
int fit_list_name(char *name, int room);
// The weekday button's fill for a standing availability code: 38 for 0, 9
// for 1 (only in the opt-in mode, else as 0), 8 for 2; 7 without a person.
int weekday_fill(int code, int optin, int person);
// Whether the GME list shows its total line for the sites' total share.
int gme_total_shown(int total);
// The list-option buttons (1110-1119, 1126, 1127, 1219, 1475-1477): 1 for
// one of them; and whether its option is on.
int list_option_button(int id);
int list_option_on(int id);
