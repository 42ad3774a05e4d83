// The division of a printed page into sheets: which sheet each row of a
// table page starts on, so that a page too long for one sheet is printed
// as several, each its own job.
#pragma once

#include <cstdint>

struct obj_rec;

enum { PRINT_ROWS_MAX = 2000, PRINT_SHEETS_MAX = 400, PRINT_DAYS_MAX = 1200 };

extern int print_pages;                             // sheets of the page being printed (0: not divided yet)
extern int print_pass;                              // the sheet being printed, from 1
extern int16_t print_row_sheet[PRINT_ROWS_MAX + 1]; // the sheet each row starts on
// Calendar pages: the first day of each sheet (from 1), and after the last
// sheet the day after the span.
extern int print_sheet_first[PRINT_SHEETS_MAX + 2];

// Divides rows 1 to rows into sheets of limit - 1 lines each; lines[r]
// is the lines row r needs (null: one each). A row that does not fit
// starts the next sheet, or, with more than ten lines of room left, is
// split across the two (or kept whole when it overflows by one line).
// Fills row_sheet[1..rows]; returns the number of sheets (at least 1).
int plan_sheet_rows(const int *lines, int rows, int limit, int16_t *row_sheet);
// Divides the calendar days first_jd to first_jd + ndays - 1 into sheets
// by week rows: on five-day clinic pages a span starting on a weekend
// starts the Monday after and one ending on a weekend ends the Friday
// before; the first sheet ends with first_last_day, each further one holds
// rows_fit week rows. Fills first[1..sheets + 1] as print_sheet_first;
// returns the sheets (1 when first_last_day is not inside the span).
int plan_calendar_sheets(int first_jd, int ndays, int first_last_day, int rows_fit, int *first);
// On a divided calendar page, narrows the page's days to the sheet being
// printed (the run gives them back) and records its week rows for the
// paper's height. Returns 1 when the days changed now.
int apply_calendar_sheet();
// The division the page layout asks for while printing: sets print_pages
// for the current page's rows (days-down pages: rows / limit + 1; calendar
// pages: by the week rows that fit the printable height the layout set)
// and print_pass 1. Returns print_pages.
int plan_print_sheets(int limit);
// On a divided table page, hides for the sheet being printed every row
// record none of whose rows starts on that sheet (its view flag negated)
// and recounts the rows; once per sheet, the page's rows counted whole.
// Returns 1 when rows were hidden now.
int hide_other_sheet_rows();
// Gives every row hidden for a sheet its view flag back and recounts the
// rows; nothing when none is hidden.
void show_all_sheet_rows();
// Forgets the hidden rows of record r (null: of the whole document, which
// goes), so that a print pass cut short never writes into freed records.
void forget_sheet_rows(const obj_rec *r);
