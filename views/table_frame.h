// The table-format renderer's frame: the set-up of a pass, the row loop,
// the column headings of row 0 and the row headings' names. Every other
// cell is handed to paint_cell (views/cell_paint.h) with the pass state
// below filled in.
//
// One pass serves the screen, paper and metafiles (printing, draw_scale),
// the text and HTML export (repaint_on 0, export_mode: each cell goes to
// export_cell) and the highlight-only repaint (hl_repaint). A pass is
// self-contained: what the set-up swaps or switches it puts back.
#pragma once

#include <cstdint>

#include "model/rect.h"

struct obj_rec;
struct service_rec;

// ---------------------------------------------------------------------------
// Pass state, valid during one pass

extern uint8_t paint_nest;                  // nesting depth of render_page
extern int rows_cell_kind;                  // the cell kind of the page's rows, cached on the first entry
extern obj_rec *row_rec;                    // record of the row being painted (null for row 0)
extern obj_rec *cell_rec;                   // record shown in the cell being painted
extern rect_rec cur_cell_rect;              // rectangle of the cell being painted
extern int text_x, text_y;                  // where the cell's text starts (its baseline)
extern char cell_text_buf[1600];            // what the cell shows
extern uint8_t cell_color;                  // colour code of the cell's text (15 by default)
extern uint8_t request_slot;                // request to mark in the cell (0 none)
extern int day_staffed;                     // the row's line is staffed on the cell's day; -1 not yet known
extern int first_paint_col, last_paint_col; // painted columns (page columns plus col_day_offset)
extern int first_paint_row, last_paint_row; // painted rows (row 0 always)
extern const char *split_date_suffix;       // a date the export writes in parentheses after a heading
extern const uint8_t *pass_type_colors;     // colour of each staff type id below 250
extern int tally_divisor;                   // 1, 10 or 100: how displayed tallies are scaled
extern int marker_w;                // width of one marker character (" | ": split_sep_w, views/block_runs.h)
extern int col_font_px;             // the grid font after fitting "12/22"
extern int weekday_font_px;         // the weekday names' font
extern int cell_size_class;         // person table on screen: how large a cell is
extern uint8_t one_row_export;      // days-down export: one row at a time
extern char dash_text[4];           // the one-character zero marker of the tally table
extern uint8_t block_heading_style; // the schedule-wide block heading style (0 means 1)
extern uint8_t swapped_in_pass;     // the days-down exchange of this pass is in force

// Switches decided once per pass.
extern uint8_t sw_color_by_type, sw_request_counts, sw_shift_times, sw_whos_on, sw_weekday_filter;

// ---------------------------------------------------------------------------
// Entries

// Paints the body of the current page in table format. Returns 0, or -1
// for the person view without its table form, which it does not paint.
int render_page(const uint8_t *type_colors);
// Collects the records of the current page's rows in one walk of the rows,
// row 1's first, null-ended (rows needs room for ROW_LIMIT + 1). The page's
// row and column counts and the current row stay as they were. Returns the
// number of rows collected.
int collect_page_rows(obj_rec **rows);
// The rows render_page collected for the pass it is running (null-ended,
// *count of them), so that a cell painter needing them all walks the rows
// no second time; null outside a pass.
obj_rec *const *pass_page_rows(int *count);
// The text a painter shows for a row record: its full name in calendar
// view, its abbreviation otherwise, "" for null.
const char *row_caption(const obj_rec *r);
// The heading text of column c of a block page with multi-day columns into
// buf (lines joined by "\r"); returns the number of text lines, 0 for a
// block heading "-" (a short late block, not counted).
int block_heading_text(int c, char *buf, int size);

// Sets the line's level value and, while the painters draw, fills its day
// values over the shown columns with the counts of its daily staffing
// level rule. Returns the days filled.
int fill_level_row(service_rec *line, int index, int value);
