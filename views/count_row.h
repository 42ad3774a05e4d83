// The count row above the heading row and the count column at the left:
// how many cells of each column (and row) show the highlighted item,
// against the item's staffing requirement, or a staffing level rule's
// levels per day.
//
// A painted pass collects the counts: reset_hl_counts attaches the six
// arrays before the body, every painted cell adds itself (count_hl_cell),
// and render_page draws the row from them and detaches them.
#pragma once

#include <cstdint>

struct staff_rec;

enum { HL_COUNT_LEN = 400 };

// The six count arrays of one pass: per view column and per shown row,
// the whole count (255 nothing counted), the first and second halves of
// split blocks.
struct hl_count_arrays_rec {
    uint8_t col_n[HL_COUNT_LEN], col_a[HL_COUNT_LEN], col_b[HL_COUNT_LEN];
    uint8_t row_n[HL_COUNT_LEN], row_a[HL_COUNT_LEN], row_b[HL_COUNT_LEN];
};
// The arrays the pass fills, null while no pass collects counts.
extern hl_count_arrays_rec *hl_counts;

// Whether the shift page's count row counts hours (a block schedule's
// shift page that tallies hours) instead of people.
int shift_hours_counted();
// Points the counts at the arrays (null detaches them), the whole counts
// starting at n_start (255 or 0), the halves at 0.
void attach_hl_counts(hl_count_arrays_rec *arrays, int n_start);
// The pass's own arrays (the ones reset_hl_counts attaches).
hl_count_arrays_rec *pass_hl_counts();
// Adds one cell to the counts: view column col, the day (or block) index
// of values, the shown row, the cell's values, second-half values and
// split bytes (either may be null). Returns 1 when the cell counted.
int count_hl_cell(int col, int index, int row, const int16_t *values, const int16_t *second,
                  const uint8_t *split);
// A clinic layer's row count: the days of the page on which the person
// holds the highlighted clinic in the shown half-day. Returns the count.
int count_clinic_row(const staff_rec *person, int row);
// Draws the count row with highlighting off over zeroed scratch counts,
// which clears every box it showed. Returns 0.
int clear_count_row();
// Draws the count row (and on block pages and clinic layers the count
// column) from the counts or the level rule; 0.
int draw_highlight_counts();
