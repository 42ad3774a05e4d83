// The prior-year rotations box ("PYRO"): on a block page, for the person
// in the cursor row, the days he or she spent on each rotation in the
// previous academic year and, on request, the year before.
//
// The counts come from those years' schedule files, read beside the open
// year once per box opening, and stay with each person (the schedule file
// keeps them) until the document closes or a Ctrl+close of the box clears
// them.
#pragma once

struct win_rec;

enum {
    PYRO_LIST = 1450,       // the previous year
    PYRO_LIST2 = 1451,      // the year before
    PYRO_YEARS = 1452,      // "2024 - 25 " above the first list
    PYRO_YEARS2 = 1453,     // above the second
    PYRO_TWO_YEARS = 1454,  // "2yrs"
    PYRO_TEXT_LIMIT = 1898, // no line is added once a text is this long
};

extern win_rec *pyro_hwnd;
extern unsigned char pyro_two_years; // the year before is shown too
extern unsigned char pyro_loaded[2]; // the slot's year was looked up since the box opened

// Focuses the box when open, else opens it.
int show_prior_rotations();
void close_prior_rotations();
// Brings the box up to the cursor row's person, reading the prior years
// where they were not looked up yet. 0 while the box is closed.
int refresh_prior_rotations();
// With a prior year held beside the open one: each person's days per
// rotation of that year into the slot's text (0 the previous year, 1 the
// year before); a person not found there is marked so and keeps any
// earlier text. Returns the number of persons found.
int collect_prior_rotations(int slot);
