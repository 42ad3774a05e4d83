// The person view of a call and shift schedule: one person's own
// schedule as a calendar, on whose day cells the person's requests are
// entered. Entering and leaving it, the person it shows, stepping to the
// next person and finding one by typing the beginning of a name, and the
// clicks that set requests.
#pragma once

#include <cstdint>

struct page_rec;
struct staff_rec;

// Switches the person view on (call schedules only: the call or shift
// page last shown, row 1, the cursor and scroll of the page kept for the
// way back) or off (the page's cursor and scroll restored). Returns 1 when
// the view changed.
int enter_person_view(int on);
// A schedule closed: the view is off and keeps no record of it.
void forget_person_view();
// Brings the view up to a new picker mode or request-entry setting: its
// rows, title and counts, redrawn.
void person_view_refresh();
// In the person view on a clinic page (an undo step of that page made it
// current), the first call page, else the first shift page, is made current
// with its column unit, so that the person's days are painted as the call
// schedule shows them; returns the clinic page to make current again
// afterwards, null when nothing changed.
page_rec *use_call_page();
// Shows the person view in its other form: everyone as a table (1) or one
// person as a calendar (0), the calendar's person the table's cursor row's.
void set_person_view_form(int table);
// In the table form: the cursor goes to the shown person's row.
void person_table_cursor();
// In the table form: the cursor goes to the row of the person with the id
// (its column with the days down the page), the page scrolled to it.
// Returns the row, 0 when the person has none (the cursor stays).
int person_table_goto(int id);
// Makes a person the one shown (null: the first person). In the table
// form the person is the cursor row's record instead (the cursor column's
// on a page with days down), and the views are refreshed when a person was
// given. Returns 1 when the person changed.
int infobox_set_staff(staff_rec *s);
// Shows the person: in the table form the cursor goes to the person's row
// first (the page scrolled to it), then infobox_set_staff. The one road
// for every pick of a person by name. Returns 1 when the person changed.
int show_person(staff_rec *s);
// The next (+1) or previous (-1) person, wrapping: through the persons of
// the Content box's list while it is open on them, else through the
// persons at the current site. In the table form only persons with a row
// count, and the cursor goes to the row of the person taken. Returns 1
// when the person changed.
int infobox_next_staff(int direction);
// The persons listed by the open Content box, in list order: fills up to
// cap of them and returns their count, or -1 when the box is closed or its
// list does not hold persons. Null: no such box.
extern int (*content_people_hook)(staff_rec **out, int cap);
// Adds a letter to the typed buffer (emptied after a pause of 1.6 seconds
// or more) and shows the person it picks: while the Content box lists the
// persons, the first of its list from the current person's entry on
// (round to the one before) whose name begins with the buffer; else the
// first person after the current one in the staff list whose name, else
// whose abbreviation, begins with it. Returns 1 when one was found.
int list_type_ahead(int letter);
// Whether clicks on the person view's day cells set requests now.
int request_entry_on();
// A left press (dbl 0) or the second press of a double click (dbl 1) on a
// day cell of the person view, the cursor already on it: steps the
// request when it was a double click or came within 2 seconds of the last
// step. Returns 1 when a step ran.
int person_view_click(int dbl);
// The tick count of the last step made by a click (0 none).
extern uint32_t last_request_step_tick;
