// The calendar format of a page: its days laid out as a month calendar,
// one box per day, seven weekday columns by as many week rows as the days
// need, and one text line per page row inside every box.
//
// Nothing is retained between paints. Every question about the calendar's
// geometry (which day or line lies under a point, where a line or a day box
// is, how low the last box reaches) is answered by running the painter
// again with drawing off and a probe request set; the painter records the
// answer and stops, leaving the cursor, the scroll and the drawing switch
// as it found them. What a line shows is views/calendar_rows.h's.
//
// Columns here are the page's day columns (1 the page's first day), rows
// the page's rows (lines, persons or clinics); row 0 is a day's date row.
#pragma once

#include <cstdint>

#include "model/rect.h"

// ---- Layout values of the last pass (recomputed by every paint) ----------
extern int cal_box_w, cal_box_h;             // day box width and height
extern int cal_x0, cal_y0;                   // left of weekday column 0, top of the first week row
extern int cal_last_col;                     // last weekday column drawn: 6, or 4 on five-day clinic pages
extern int cal_line_d;                       // date baseline offset in a box
extern int cal_line_l;                       // line height
extern int cal_line_f;                       // first line's baseline offset
extern int cal_rows_fit;                     // rows whose line fits in a box
extern int cal_lines;                        // the page's rows (lines, persons or clinics)
extern uint8_t cal_margin;                   // row headings are drawn in a margin left of the boxes
extern int cal_week_rows_drawn;              // week rows the last pass reached
extern int cal_month_bands;                  // week rows the month breaks add
extern int cal_first_day_col;                // weekday column of the first day shown
extern int cal_cursor_wcol, cal_cursor_wrow; // the cursor's week-grid place (-1 unset)
extern int cal_handle_x[2];                  // x of the margin and the column handles (-1 none)
// While printing: the last day whose box starts above the printable bottom,
// and the week rows that fit one sheet.
extern int cal_sheet_last_day, cal_sheet_rows;

// ---- Probe state (read by the row painter) --------------------------------
enum { CAL_PROBE_NONE = 0, CAL_PROBE_LINE = 1, CAL_PROBE_DAY = 100 };
extern int cal_probe;                // what the pass is asked
extern int cal_probe_x, cal_probe_y; // the probe point
extern int cal_probe_jd;             // a day whose box is asked (0 none)
extern rect_rec *cal_probe_rect;     // the rectangle to fill (a line or a day box)
extern uint8_t cal_probe_done;       // the answer was found: the pass stops
extern int cal_hit_jd;               // the day a point probe found (0 none)
extern int cal_lowest_bottom;        // the lowest box bottom a point probe saw
extern int cal_half_hit;             // the clinic part under the probe point (0-2)
extern int cal_hilite_person;        // the person hilite_cal_person asked for (0 none)
extern int cal_second_hl;            // the cursor person's spouse (second highlight id)
extern int cal_cursor_code;          // the id the cursor cell shows (-1 none)
extern int cal_hit_line;             // the row a line probe found (0 none)
extern int cal_export_row;           // the export row of the band being exported
extern uint8_t cal_export_band;      // an export pass: one week row only

// One box of the week grid.
struct cal_box_rec {
    int jd;        // its day
    int x, y;      // top left
    int col;       // weekday column
    int wrow;      // week row, from 1 (the first row shown is 1 + the scrolled rows)
    uint8_t drawn; // its column is shown
};
enum { CAL_BOXES = 1200 };
extern cal_box_rec cal_boxes[CAL_BOXES];
extern int cal_box_count;

// ---- Painting --------------------------------------------------------------
// The paint entry: frame, then row lines; key_buffer is the staff-type
// colour table the names use. Returns 0.
int paint_calendar(const uint8_t *key_buffer);
// The day boxes and what belongs to a day; data goes to the available-staff
// painter. Returns the week rows drawn.
int paint_cal_frame(void *data);
// Week rows the page needs: 1 plus one per week wrap from the first day's
// weekday (Sunday first, a five-day clinic week's Saturday start taken as
// the next Monday).
int cal_week_rows();
// The first day of every week row of the days first_jd to first_jd +
// ndays - 1 as the painter lays them out (a new row after the last weekday
// column, and at a month's first day with "Separate months" on); at most
// max go to starts (null: counted only). Returns the rows.
int cal_row_starts(int first_jd, int ndays, int *starts, int max);
// Month changes between the page's first and last day with "Separate
// months" on (December to January counts), plus 12 for a page of more than
// 200 days with fewer than 2 changes; 0 with the option off.
int cal_month_changes(int first_jd, int ndays);
// Lists or counts the rows and computes the line metrics of a box.
void build_person_view_lines();
// Copies the page's day box height into the painter's value; returns it.
int cache_row_height();
// Part n (from 0) of a line divided into the clinic day's parts (2 or 3).
void split_cell_rect(const rect_rec *src, rect_rec *dst, int n);
// Does nothing; kept where the frame and the clipboard code call it.
void no_op();

// Records the centre of the cursor line's name for cal_cursor_center.
void cal_set_cursor_point(int x, int y);
// Lays the grid out without painting (the probes and the clamp use it).
void cal_lay_out_probe_first();

// ---- Probes (draw nothing, leave the state as found) -----------------------
// Whether a day box lies strictly around (x, y): hit_col gets its column;
// with move the cursor column goes there.
int cal_hit_day(int x, int y, int move);
// The row line under (x, y): hit_col and hit_row (-1 none); with move and
// both found, the cursor goes there. Returns 1 when found.
int cal_hit_test(int x, int y, int move);
// The rectangle of row line row in the day box of column (below 1 taken as
// 1); (-1, -1, -1, -1) and 0 when the line is not shown.
int cal_cell_rect(int column, int row, rect_rec *rect);
// Whether the day (a day number) is shown; rect gets its whole box.
int cal_day_rect(int jd, rect_rec *rect);
// The lowest box bottom of the calendar laid out from its top.
int cal_max_row();
// The calendar's width as the scroll bars measure it, unscrolled: x0 gets
// the left of weekday column 0 (past the row headings' margin when the
// headings stand beside the boxes), cols the weekday columns (7, or 5 on
// five-day clinic pages). Returns a box's width.
int cal_columns_layout(int *x0, int *cols);
// The centre of the cursor line recorded by the last paint; 0 when unset.
int cal_cursor_center(point_rec *p);
// Measures the calendar for one printed sheet of printable height h with
// drawing off: the last day of the last week row that fits and the rows
// that fit. Returns the rows.
int cal_sheet_fit(int h, int *last_day);

// ---- Repaints (nothing while drawing is off) -------------------------------
void redraw_cal_header();
void redraw_cal_day_headers(int n);
void redraw_cal_cells(int col1, int row1, int col2, int row2);
void redraw_cal_cursor_move(int old_col, int old_row);
// Repaints with that person (and spouse) highlighted; 0 clears.
void hilite_cal_person(int person_id);
// The same without the tests and without the spouse.
void hilite_cal_id(int id);

// ---- Cursor ----------------------------------------------------------------
// Flags 1 moves the cursor by (dcol, drow) over shown weekdays, flags 2
// scrolls by weekday columns and week rows. Returns 1 when the cursor moved.
int cal_step_cursor(int dcol, int drow, int flags);
// Keeps the cursor on the page and (flags 2) its line in view.
int cal_clamp_cursor(int flags);

// ---- Export ----------------------------------------------------------------
// The calendar form of the view export: one pass per week row band.
int export_calendar();
