// What a row's line shows inside a calendar day box: the row's label, the
// person (or rotation) in it, the highlight and cursor colours, the strike
// of days the line is not staffed, and the marks beside the name (double
// assignments, spouses, requests, switches); the same content handed to
// the export. Also the availability cell of a person row that the table
// renderer draws, and the small routines that classify services and
// measure names.
//
// One pass, paint_cal_rows, walks the rows and, for each, the shown days in
// the order of the frame's boxes; it serves painting, printing, the probes
// of views/calendar.h and the export with the same decisions: only the
// last step (draw, emit, or record the answer) differs.
#pragma once

#include <cstdint>

#include "model/rect.h"
#include "model/records.h"

// Options of the row lines the settings do not keep (0 off).
extern uint8_t cal_strike_filled; // strike a filled line on a day its service is not staffed
extern uint8_t cal_row_dividers;  // a line between the rows of a box
extern uint8_t cal_shade_empty;   // shade empty lines on active days

// One pass over rows and days (see the head of the file). key_buffer is
// the staff-type colour table (may be null). Returns 0.
int paint_cal_rows(const uint8_t *key_buffer);
// Sets row_window_filter where the web options ask that only the lines
// active in the page's days are listed ("Don't show unstaffed slots in":
// "WVRF" for the call and shift calendars, "WVCF" for the transposed
// clinic page) and the pass is not the person view's; else clears it.
// The export of the calendar sets it; every other pass clears it.
void update_row_window_filter();

// ---- Services and names ----------------------------------------------------
// Service colour classes.
enum { SVC_CLASS_NONE = 15, SVC_CLASS_VAC = 9, SVC_CLASS_CME = 1, SVC_CLASS_SICK = 12 };
// The service's colour class: 4 or 13 by its "WPON" value (1 gives 4),
// else by a name beginning with "Vac" (9), "CME" (1) or "Sick" (12),
// ignoring case, else 15. Returns whether the class is not 15; class gets it.
int classify_service_name(const service_rec *s, int *cls);
// classify_service_name's class, published for the away-service painters;
// null gives 0. While the opt-in availability mode is on class 9 reads 13.
int service_class(const service_rec *s);
// The display width of a record's text (measured once a pass) with margin
// added; colour by staff type when flag is set and colouring by type is on,
// else 15, into color (may be null). Returns the width.
int measure_cell_name(const obj_rec *r, int flag, int margin, int *color);
// Whether a person's name in a line's day is printed or exported greyed
// (colour 44) as unavailable: call and shift schedules only, on paper or
// in an export outside the person view, with the web option that shows
// unavailable markers on ("PUNX"), when the person's availability forbids
// the line that day and the person's own day is not a day off (3).
int unavailable_mark_due(staff_rec *person, int index, service_rec *line);
// The person's short calendar text (made from the name on first use).
const char *staff_cal_abbr(staff_rec *person);
// Whether short names show: "Last names only in calendar" on call or shift
// pages in calendar format outside the person view. With reset the short
// texts are made again.
int use_short_names(int reset);
// Bit n set when the service is staffed on weekday n (Sunday 0); 127 for
// no service.
int weekday_mask_of(const service_rec *s);
// On block pages with "Call &days": a red crescent ending at x when a call
// line of page_rows holds the person on the day index, its hover "Call: "
// and the lines' names. Returns the x where the next mark goes.
int draw_call_day_mark(const staff_rec *person, int index, const rect_rec *r, int x);
// False in the person view and, in block schedules, on pages other than
// call and shift pages.
int shows_person_marks();
// True on call and shift pages outside the person view when "Asterisk
// duals" or "Spouses probs" is on, or any person has a spouse link.
int cell_marks_on();
// Whether the empty-line shading applies to the row.
int shade_empty_lines(const obj_rec *row);

// ---- Marks: each draws, registers its hover text and returns the next x ----
// "Assigned to" with the names of every line holding the person that day
// (glyph 50), when two or more do. x is where the mark ends (right side).
int draw_assigned_twice_mark(int person_id, const rect_rec *r, int jd, int x);
// The spouse's lines on the day (or around it): glyph 51 in colour 12.
int draw_spouse_mark(const staff_rec *person, const rect_rec *r, int jd, int x);
// A template switch: the line's template gives the day to another person,
// or to nobody (unless switches are flagged only where the template has
// someone); glyph 52 at twice the size, with whom the template had.
int draw_template_switch_mark(int person_id, const rect_rec *r, int jd, const service_rec *line, int x);
// The person who held the line before online swaps and pickups, if another.
int draw_switch_pickup_mark(int person_id, const rect_rec *r, int jd, const service_rec *line, int color,
                            int x);
// "Special req:" and the names of the listed people whose request is on
// the day; returns whether highlight_id is among them.
int draw_special_req_tip(const rect_rec *r, int jd, const int *first, const int *last, int highlight_id,
                         int x);
// Whether the last requests merge changed the person's day (index); set by
// the program, which keeps the copy the merge is measured against.
extern int (*request_change_at)(const staff_rec *person, int index);
// A triangle in the cell's top right when the person's request differs
// from its published copy ("New or changed request").
int draw_request_change_mark(const staff_rec *person, int jd, int left, int right, int top, int bottom,
                             int size);
// A grey box with "Not on staff".
void draw_not_on_staff(const rect_rec *r);
// The wants-to-work marker with "Wants to work".
int draw_wants_to_work(int code, int x, const rect_rec *r);
// The marks that follow a person's name on a call or shift line, from x
// leftwards; the table's line cells call it too. Returns the next x.
int draw_line_name_marks(staff_rec *person, const service_rec *line, const rect_rec *r, int jd, int x);

// ---- The person view ----------------------------------------------------------
// The text and colour of a person-view availability code 0 to 5: "",
// "Avail.", "Unav.", "", "- - - -" and "%d shift%s" with count (colours 7,
// 9, 8, 7, 7, 9). Returns the text's length; other codes give "".
int person_entry_text(int code, int count, char *buf, int size, int *color);

// ---- The person availability cell of the table ------------------------------
// The availability of a person row on a day drawn into rect (or exported).
int paint_avail_day_cell(staff_rec *person, int jd, const rect_rec *r, int export_key, int selected);

// ---- Small helpers -----------------------------------------------------------
// A horizontal line across a line rectangle clear of the resize handles.
void draw_cell_divider(int x1, int x2, int y, int color);
// A text with a temporary alignment (0 left, 1 right, 2 centre) and style.
int draw_text_aligned(const char *text, int x, int y, int alignment, int style);
// The line's custom time code for the day, 0 none.
int custom_time_at(const service_rec *line, int jd);
