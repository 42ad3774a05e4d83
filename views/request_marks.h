// The marks the painters draw for requests and holidays, with their hover
// texts, and the available-staff cell of a call page's calendar: the staff
// who may take the cell's line that day, each a name box.
#pragma once

#include <string>
#include <vector>

struct rect_rec;
struct service_rec;
struct staff_rec;

// The hover kind of a person's box in an available-staff cell; its key is
// the person's id.
// A person in a day box: a left press puts the person into the cursor cell.
enum { HOT_AVAIL_STAFF = 303 | 0x10000 };

// The hover text of a person's request slot (0-based): the note alone for a
// request of more than 100 days with a note, else "Spec Req: " (clinic
// pages, or a request with a note) or "Wanted this day off!\r", then the
// request's dates and note. Returns its length.
int request_hover_text(const staff_rec *s, int slot, char *out, int size);
// The request mark of a cell: slot -1 the "Unavailable" mark, else the
// 1-based slot's filled rectangle in its kind's colour (another colour
// when it would match the cell's). Returns 1 when something was drawn.
int draw_request_mark(const staff_rec *s, int slot, const rect_rec *r, int cell_colour);
// A bar 4 pixels high at the top of the rectangle in the 1-based slot's
// kind colour, its tip "Request: " and the request. Returns 1 when drawn.
int draw_request_bar(const staff_rec *s, int slot, const rect_rec *r);
// The holiday's name with " -\rDoesn't count toward tallies" or " -\rTally
// as a weekend" for kinds 1 and 2 ("Holiday" without a name).
int holiday_hover_text(int slot, char *out, int size);
// The mark of the holiday covering the day number: colour 37, 38 or 36 by
// its kind, inset by a pixel, its tip registered outside calendar view.
// Returns 1 when drawn.
int draw_holiday_mark(int jd, const rect_rec *r);
// The text of the person's note on the day index, null when none; set by
// the shell at start (the notes live above the views).
extern const char *(*avail_note_text)(const staff_rec *p, int index);
// The special-day colours' names, "Red" to "Yellow" (colour - 1).
extern const char *const special_day_names[6];
// The special-day colour (1 to 6) the headings show on a day index, 0 none.
int special_day_at(int index);
// A special day's hover text: its colour's own caption, else "Special day -
// <colour>"; empty outside 1 to 6. Returns the length.
int special_day_caption(int color, char *out, int size);
// The text of a person's box on no line that day: "%s     %g %s%s /  %d"
// (name, worked, "hr" or "shift", plural, target).
int avail_staff_box_text(staff_rec *p, char *out, int size);
// Draws the staff available for the line on the day number in the cell:
// name boxes wrapped over lines, ". . ." with its tip when they do not fit,
// grey for the person on the line, the request frame in colour 10.
// Returns the boxes drawn (0 when the line does not run that day).
int draw_avail_staff(service_rec *line, int jd, const rect_rec *cell);
// The names of the lines the person is on (or splits) on the day index, as
// the person view lists them: the combined service's name for a condensed
// one; the slot lines of an away service shown on the schedule and lines
// closed that day left out; lines, when given, gets each name's line.
// Returns how many.
int staff_svc_names(const staff_rec *p, int index, std::vector<std::string> *names,
                    std::vector<const service_rec *> *lines = nullptr);
// Draws, right-aligned in the person view's day cell from the baseline y
// upwards, the lines the person shown is on that day, "..." when they do
// not fit, then the person's lines in other groups' schedules with their
// tips. Returns the names drawn.
int draw_staff_svc_list(const rect_rec *cell, int y, int index);
