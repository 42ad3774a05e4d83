// The division of a printed table page into sheets. See print_sheets.h.
//
// Rows are taken in order onto a line counter that starts at 1 on each
// sheet; a row taken again and again (more than six times running) ends
// the division, so a row that can never fit cannot loop.
#include "views/print_sheets.h"

#include "model/view_flags.h"

int print_pages, print_pass;
int16_t print_row_sheet[PRINT_ROWS_MAX + 1];

int plan_sheet_rows(const int *lines, int rows, int limit, int16_t *row_sheet) {
    if (rows > PRINT_ROWS_MAX) rows = PRINT_ROWS_MAX;
    int sheet = 1, counter = 1, taken = 0;
    int r = 1, left = rows >= 1 ? (lines ? lines[1] : 1) : 0; // lines of row r not yet placed
    int started = 0;                                          // row r has a piece placed
    while (r <= rows) {
        int b = left < 1 ? 1 : left;
        if (counter + b <= limit) {
            if (!started) row_sheet[r] = (int16_t)sheet;
            counter += b;
        } else {
            int overflow = counter + b - limit, room = limit - counter;
            if (overflow <= 10 && counter >= 10) {
                // The row starts the next sheet.
                sheet++;
                counter = 1;
                if (++taken > 6) break;
                continue;
            }
            if (room <= 10) {
                sheet++;
                counter = 1;
                if (++taken > 6) break;
                continue;
            }
            if (!started) row_sheet[r] = (int16_t)sheet;
            sheet++;
            counter = 1;
            if (overflow > 1) {
                // Split: the rest of the row opens the next sheet.
                left = b - room;
                started = 1;
                taken = 0;
                continue;
            }
        }
        taken = 0;
        started = 0;
        if (++r <= rows) left = lines ? lines[r] : 1;
    }
    if (counter == 1 && sheet > 1) sheet--; // the last sheet opened took nothing
    return sheet;
}

int plan_print_sheets(int limit) {
    int rows = page_row_count;
    if (swapped_axes) {
        print_pages = rows / (limit > 0 ? limit : 1) + 1;
    } else {
        print_pages = plan_sheet_rows(nullptr, rows, limit, print_row_sheet);
    }
    print_pass = 1;
    return print_pages;
}
