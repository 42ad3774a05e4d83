// The block-date spinners of the InfoBox's block page: the cursor block's
// start, length and split day, with the respacing of regular blocks.
#pragma once

enum {
    IB_BLOCK_COUNT = 1051,
    IB_BLOCK_COUNT_SPIN = 1052,
    IB_BLOCK_START_SPIN = 1058,
    IB_BLOCK_DAYS = 1059,
    IB_BLOCK_DAYS_SPIN = 1061,
    IB_BLOCK_HALF_SPIN = 1062,
    IB_BLOCK_HALF = 1066,
    IB_LOCK_DETAIL = 1101,
    IB_FIT_DETAIL = 1102,
};

enum { BLOCK_COUNT_SPIN_MAX = 60, BLOCK_COUNT_TYPED_MAX = 325 };

// Takes the cursor block's start, length and split day into span_start,
// span_days and half_day (view_span.h). Returns the cursor block, 0 when
// the cursor is on no block of a block page.
int load_block_spinners();
// Moves the cursor block's start by step within its neighbours, asking on
// block 1 whether the academic start month may go back; then applies.
int step_block_start(int step);
// Moves the cursor block's length by step (shown in item 1059); then applies.
int block_days_text(int step);
// Moves the cursor block's split day by step; then applies.
int step_block_half(int step);
// Applies span_start, the length in item 1059 (or span_days) and half_day
// to the cursor block: the next start follows the length, regular blocks
// after it are respaced while under one day in ten is assigned (with Alt
// every later start moves instead), the page's span follows its first and
// last block, and the people's block values follow the blocks, as one undo
// step. Returns 1 when a block changed.
int apply_block_dates();
// The number of blocks typed into item 1051 (1 to 325), timer 16's work.
int apply_block_count_field();
// Ctrl with an arrow key on a block's date heading (the cursor code's
// hook): Left and Right step the length by -1 and +1, Up and Down the first
// day by +1 and -1. Returns 1 when taken.
int block_date_key(int key);
