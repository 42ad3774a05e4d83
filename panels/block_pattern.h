// Block patterns of a block page: the column unit it shows, or one block
// per calendar month.
#pragma once

#include <cstdint>

struct win_rec;

enum { PATTERN_BLOCKS = 4, PATTERN_MONTHS = 5, IB_BLOCK_PATTERN = 1100 };

// The starts of one block per calendar month over ndays from first into
// starts[1..n+1] (room for max): block 2 begins on the first of the next
// month, or of the month after when first lies after the 15th; a last
// block shorter than 15 days joins the one before; starts[n+1] is the end.
// Returns n, 0 for no days.
int month_block_starts(int first, int ndays, int16_t *starts, int max);
// Applies a pattern to the current block page: the combo item's selection
// of the dialog, else value. 0 to 4 run the View > Block width commands
// (day, 1-, 2- and 4-week columns, custom blocks); 5 lays a block per
// calendar month, moves the people's block values onto the new blocks as
// one undo step, re-tallies and redraws; with item negative (the file
// reader) only the blocks are laid. Nothing happens when the pattern is
// the page's unit already. Returns 1 when applied.
int set_block_pattern(win_rec *dialog, int item, int value);
