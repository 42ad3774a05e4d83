// The layout metrics of the current page: where the heading band ends,
// where columns 0 and 1 and rows 0 and 1 begin, the small scaled sizes the
// painters draw with, and the sizes of the page's view kind.
//
// The page painter recomputes every value here before each paint
// (compute_grid_margins and compute_scaled_sizes); the grid geometry, the
// hit tests and every painter read them. Columns c >= 2 lie (c - 1) column
// steps right of column 1, rows r >= 2 (r - 1) row heights below row 1.
#pragma once

#include <cstdint>

extern uint8_t scaled_px[30]; // entry i: i x draw_scale, truncated
extern uint8_t mark_px;       // marker size: 3 above a 16-pixel font, else 2 (scaled on paper)
extern uint8_t mark_px1;      // mark_px - 1, and 2 where that gives 1
extern uint8_t mark_span;     // room of a marker beside a text
extern uint8_t mark_gap;      // gap after a marker
extern uint8_t px2;           // draw_scale x 2
extern int px3;               // px2 x 1.5
extern uint8_t px6;           // 3 x px2
extern uint8_t hdr_lines;   // text lines of the heading band: 3 with service rows or the person view, else 2
extern int hdr_h;           // y of the bottom of the heading labels (top of row 0)
extern int grid_x0;         // x of the grid's left edge
extern int col_x_tab[3];    // x of column 0, of column 1, and the origin of columns 2 and up
extern int row_y_tab[3];    // y of row 0, of row 1, and the origin of rows 2 and up
extern int16_t hdr_h_fixed; // heading height forced by the print centring pass, else 0
extern int16_t x0_fixed;    // grid left forced by the print centring pass, else 0
extern int vis_cols, vis_rows;     // columns and rows that fit, as last counted
extern uint8_t week_cols;          // a call or shift page of a calendar-year schedule with week columns
extern float draw_scale;           // 1 on the screen; above 1 on paper
extern int rel_coords;             // nonzero: geometry takes page columns and rows (scroll taken off)
extern int col_day_offset;         // a column offset the table painter takes off with the scroll
extern uint8_t print_row_shade_on; // row banding on paper (a print setting, copied in by the print pass)

// Text heights of the grid: the cell font, the heading line, their middle
// and a small one. set_font_metrics derives them from the system text
// height; until it runs they hold the metrics of a 20-pixel system font.
extern int font_px, line_px, mid_px, small_px;
void set_font_metrics(int system_text_h);

// The sizes of the page's view kind, in pixels; a size the page leaves 0
// falls back to 80 (widths), 24 (row height) or 40 (heading row).
int layout_kind();
int kind_col_width();
int kind_name_width();
int kind_row_height();
int kind_head_height();
// Extra width of column c: five scaled pixels times five for the columns
// after the first in the transposed view of a block page while clinic days
// are shown, else 0.
int column_extra(int c);

// Fills scaled_px, mark_px, mark_px1, mark_span, mark_gap, px2, px3 and px6
// from draw_scale, font_px, pen_width and printing.
void compute_scaled_sizes();
// Recomputes hdr_lines, hdr_h, grid_x0, col_x_tab and row_y_tab (and on
// paper the rows per sheet and the centring); returns the view-kind index.
int compute_grid_margins();
