// What the page layout needs to know of the sheet a page is printed on.
//
// The print run fills print_job before its layout pass (the sheet's size
// in device pixels, the margin, the legend's measured height); the layout
// answers with the rows that fit one sheet (set_print_rows) and the centring
// offsets. Outside a print run the values are 0 and nothing reads them.
#pragma once

struct print_job_rec {
    int page_w, page_h; // the printable sheet
    int page_bottom;    // bottom of the printable area
    int top_offset;     // where the grid starts on the sheet
    int margin;         // the bottom margin
    int legend_h;       // height of the legend below the grid (0 until measured)
    int multi_sheet;    // a job of several sheets is running
    int page_fit;       // calendar format: the stored page fit applies
    int cal_last_row;   // calendar format: the last calendar row the painter reaches
    int cal_fit_h;      // calendar format: the printable height the painter fits into
    int extra_cols;     // extra columns of the clinic display
    int rows_per_sheet; // the answer of the layout (0 none recorded)
};
extern print_job_rec print_job;

// Records the rows (or weeks) that fit one printed sheet.
void set_print_rows(int rows);
