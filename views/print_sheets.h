// The division of a printed page into sheets: which sheet each row of a
// table page starts on, so that a page too long for one sheet is printed
// as several, each its own job.
#pragma once

#include <cstdint>

enum { PRINT_ROWS_MAX = 2000 };

extern int print_pages;                             // sheets of the page being printed (0: not divided yet)
extern int print_pass;                              // the sheet being printed, from 1
extern int16_t print_row_sheet[PRINT_ROWS_MAX + 1]; // the sheet each row starts on

// Divides rows 1 to rows into sheets of limit - 1 lines each; lines[r]
// is the lines row r needs (null: one each). A row that does not fit
// starts the next sheet, or, with more than ten lines of room left, is
// split across the two (or kept whole when it overflows by one line).
// Fills row_sheet[1..rows]; returns the number of sheets (at least 1).
int plan_sheet_rows(const int *lines, int rows, int limit, int16_t *row_sheet);
// The division the page layout asks for while printing: sets print_pages
// for the current page's rows (days-down pages: rows / limit + 1) and
// print_pass 1. Returns print_pages.
int plan_print_sheets(int limit);
// On a divided table page, hides for the sheet being printed every row
// record none of whose rows starts on that sheet (its view flag negated)
// and recounts the rows; once per sheet, the page's rows counted whole.
// Returns 1 when rows were hidden now.
int hide_other_sheet_rows();
// Gives every row hidden for a sheet its view flag back and recounts the
// rows; nothing when none is hidden.
void show_all_sheet_rows();
