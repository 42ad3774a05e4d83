// The all-staff tally table of a block page: one row per person and one
// column per tally instead of days, with its column headings, the number
// each cell shows and the shading of the total, points and away columns.
//
// The numbers are the tally engine's (each person's tally columns); the
// table only chooses which column a heading names and how a stored integer
// reads: counts may be tenths, hours are quarter hours, points carry a
// divisor, zero reads "-".
#pragma once

#include <cstdint>

#include "model/rect.h"
#include "model/records.h"

enum {
    TALLY_TABLE_LAST_COL = 386, // the last by-service column
    TALLY_FLAG_INDEX = 2,       // the view-content flag the tallies read
};

// The divisor of displayed tallies: 10 or 100 for points with one or two
// decimals, else 10 while shift counts are tenths, else 1.
int tally_display_divisor();

// The table's state for one pass, decided by prepare_tally_table.
struct tally_table_rec {
    int kind;              // 0 by day, 1 by service, 2 by target
    int page_type;         // the call or shift page type last shown (9 clinic tallies, 20 duty hours)
    int tenths;            // shift counts are tenths (-1 switched off for this table)
    int weight_precision;  // 0, 1 or 2 decimals of points
    int weighted;          // weighted tallies are on
    int points_col;        // the "Points" column, 255 for weighted tallies, 0 none
    int total_col;         // the "Total" column, 0 none
    int vac_col;           // "Vac/Holi", 0 none
    int away_col, pto_col; // "Total Away" and "PTO Credits", 0 none
    int pass2_col;         // the first column of the second walk, 0 none
    int tally_div;         // 1, 10 or 100
    int hours_div;         // quarter hours per hour (2 for call tallies of block schedules)
    int page_hours;        // the tally page counts hours
    int custom_hours;      // custom hour tallies are open
    int vac_credit;        // the vacation credit option
    int show_cancelled;    // clinic tallies show cancelled clinics
    int duty_mode;         // the duty-hour report's mode (1 to 4), 0 not the report
    int duty_limit;        // the duty-hour limit of the mode
    int monday_first;      // weeks begin on Monday
};
extern tally_table_rec tally_tab;

// The by-service walk: the record of the current column and its place.
extern obj_rec *tally_col_rec;
extern service_rec *tally_svc;
extern int tally_member;
extern uint8_t tally_pass2;

// Decides tally_tab from the settings and the tally engine for the current
// page, as the set-up of a painted pass does. Returns 0.
int prepare_tally_table();

// The heading text of tally column col (1 and up) into out; sets *color
// (15, or 78 for the second walk) and *note to a hover text for a note
// marker, or null. For the by-service table the walk runs from column 1:
// headings must be asked in column order within a pass, starting at 1.
int tally_heading_text(int col, char *out, int size, int *color, const char **note);

// Paints (or exports) the heading of tally column col into r, its text
// centred at (x, y), with a note marker's hover where it has one. Returns 0.
int paint_tally_heading(int col, const rect_rec *r, int x, int y);

// The value a person's cell in column col shows (before formatting).
int tally_cell_value(const staff_rec *person, int col);
// The text of a value in column col into out; returns its length.
int tally_value_text(int col, int value, char *out, int size);

// 1 when the current by-service column's record is left out.
int tally_col_skip();
// Advances tally_col_rec to the record of the next by-service column.
void next_tally_col(int col);

// Paints one tally cell (row >= 1, col >= 1) of a person into r: the
// shading, then the text centred at (x, y) or, in export, through
// export_cell. Returns 0.
int paint_tally_cell(const staff_rec *person, int col, int row, const rect_rec *r, int x, int y,
                     int is_cursor);
