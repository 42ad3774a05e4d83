// Note markers and info flags in the schedule's cells: a folded corner in
// calendar cells, a corner triangle in table cells, the weight triangle of
// a tally-weight adjustment, the attendee and meeting squares, the private
// tick and the legend numbers of a printed page; and the small triangles
// that flag staff types, persons and the "Who's on" marks of a service row.
// (draw_note_marker itself is declared in model/notes.h, where every
// painter reaches it; it draws through do_draw_note_marker below.)
#pragma once

#include <cstdint>

struct note_rec;
struct obj_rec;
struct rect_rec;
struct service_rec;
struct skill_rec;
struct staff_rec;
struct win_rec;

// The painter of draw_note_marker (model/notes.h).
int do_draw_note_marker(const note_rec *note, const rect_rec *r, int color, const char *hover, int key,
                        int dot);

enum {
    LEGEND_NUMBERS_MAX = 140, // notes past this many get no legend number
    NOTE_HOVER_KIND = 304 | (28 << 16),
    NOTE_TIP_SIZE = 118 + 138, // a hover region's text and its continuation
    FLAG_LIST = 33,            // draw_flag_info kind: the InfoBox's list 1047
    FLAG_WRITER = 34,          //   control 1434 of the Rule Writer
    FLAG_VALUE = -1,           //   a given value in the caller's colour
    FLAG_WHOS_ON = -3,         //   a "Who's on" mark, the value a colour code
    FLAG_CONTACT = -4,         //   a staff type's or person's flag, right of the point
};

// The legend's note numbering of a printed page: on while a page with a
// legend of its notes is drawn (its count is the legend's), off otherwise.
extern win_rec *flag_info_dialog; // the Rule Writer, whose control 1434 takes kind-34 tips
extern unsigned char legend_numbering;
extern int legend_numbered;         // notes numbered so far
extern int last_note_number;        // the number the last draw_note_number gave, 0 none
extern unsigned char note_box_open; // the note box or the custom shift times box is open
extern int note_list_pos;           // the day list's current position in that box

// "Jan 5 & 6", "Jan 5 - 9, 5 days", "Jan 30 - Feb 2, 4 days" for a note
// spanning days from its first day. Returns the length.
int note_span_text(const note_rec *note, int first_day, char *buf, int size);
// The hover text of a note: its text, on screen with its attendee list and
// meeting times, drawing their small squares from (x, y) (offset moves the
// time square down in the calendar view). Cut to the hover region's room.
// Returns the length.
int note_tip_text(const note_rec *note, int x, int y, int offset, char *buf, int size);
// The legend number of a note: an equal earlier note's (same publish byte,
// colour and text) or the next; drawn centred at (x, y) in a box of size.
// Returns the number, 0 when none is given.
int draw_note_number(const note_rec *note, int x, int y, int size, int colour);
// A day's notes at point (x, y) of a calendar cell, or, in table views, as
// the cell marker of rectangle r: the first note and the further ones of
// its list to the right. Returns the width used.
int draw_notes(const note_rec *note, int publish, int x, int y, int colour, int filled, int day,
               const rect_rec *r);
// A small right-angled triangle hanging from (x, y), filled by kind (see
// the .cpp), with its hover text; size 0 takes the default. Nothing while
// printing. Returns 1 when drawn.
int draw_flag_info(const char *text, int flag, int x, int y, int kind, int size = 0, int colour = 7,
                   int key = 0);
int draw_flag_info_text(const char *text, int x, int y);
int draw_flag_info_value(const char *text, int value, int x, int y);
// A staff type's "requests by day only" flag (size 5 when its staff are
// also in the pager directory), its pager-directory or hidden-contact flag,
// and a person's; each with the text that says how to change it. Return 1
// when drawn, 0 when the record carries no such flag.
int draw_skill_request_flag(const skill_rec *t, int x, int y);
int draw_skill_contact_flag(const skill_rec *t, int x, int y);
int draw_person_contact_flag(const staff_rec *p, int x, int y);
// The marks of a service row in the "Who's on" list: the who's-on rule
// that decides its membership (keyed by the rule), and its separator bar
// (with the bar's text, cut to 60 characters) in the bar's colour. Returns
// how many marks were drawn.
int draw_whos_on_marks(const service_rec *s, int x, int y);
// The notes of a record's day index in a table cell (the cell painter's
// hook): the first note of the day, the later ones of its list beside it.
// Returns the width used, 0 without a note.
int draw_cell_notes(const obj_rec *record, int index, const rect_rec *r);

// The note colours on paper (the print run's hook): swap 1 darkens the two
// lightest note colours (45 and 48), or with mono makes every note colour
// and the plain one 16; swap 0 gives the screen's colours back. A second
// swap before the give-back keeps the screen's colours saved.
void note_colors_for_print(int swap, int mono);

// The legend's layout pass: the notes of every line's chains on the days
// in view join the legend's notes (set as legend_collect_notes).
void collect_legend_notes();
