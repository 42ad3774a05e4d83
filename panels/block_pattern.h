// Block patterns of a block page: the column unit it shows, or one block
// per calendar month.
#pragma once

struct win_rec;

enum { PATTERN_BLOCKS = 4, PATTERN_MONTHS = 5 };

// Applies a pattern to the current block page: 0 to 3 day, 1-, 2- and
// 4-week columns, 4 a column per block, 5 a block per calendar month from
// the page's first day (a last block shorter than 15 days joins the one
// before). Returns 1 when applied.
int set_block_pattern(win_rec *dialog, int item, int pattern);
