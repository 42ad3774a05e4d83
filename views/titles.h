// The title of the current view and the name forms that reports use.
#pragma once

#include "model/records.h"
#include "shell/settings.h" // the TALLY page's pay switches (TALLY_PAY_...)

enum { TITLE_SIZE = 100 }; // a view title: 99 characters

// The current view's title with its codes ("%1", "%2", "%y"), cut to 99
// characters; set by view_title (declared in views/geometry.h), which
// returns the same title with the codes filled in.
extern char view_title_codes[TITLE_SIZE];

// The tally title's filter words for those switches into out of size
// bytes: ", Vac / PTO Credits Only" while PTO credits are counted, else
// the one pay kind and the one place chosen (", extra pay & on site
// only"); "" when neither pair narrows the count.
void tally_filter_text(int pay, char *out, int size);

// In block schedules on block pages, overwrites a year pair in title
// ("2019-2020") with the schedule's years; 1 when it did, 0 when the
// title holds no pair before the schedule's year.
int title_year_rename(char *title);
// Writes a "Surname, First" name as "First Surname" into out of size
// bytes (a name without a comma, or starting with one, unchanged; no
// record: ""). Returns the length written.
int name_first_last(const obj_rec *r, char *out, int size);
