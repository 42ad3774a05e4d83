// Block boundaries of block pages: recutting custom blocks into one-, two-
// or four-week blocks and restoring them, the even spread of block starts,
// changing the number of blocks, refitting the blocks to a new span, and
// moving every person's block assignments onto new boundaries.
//
// Block starts are day numbers: start n (1 <= n <= count) is the first day
// of block n and start count + 1 the day after the last block. A split day
// is the length of its block's first half (0 none; read through
// block_half). The routines work on the current page.
#pragma once

#include <cstdint>

struct page_rec;
struct staff_rec;
struct day_array_rec;

enum { RECUT_DAYS = 0, RECUT_1WEEK = 1, RECUT_2WEEKS = 2, RECUT_4WEEKS = 3, RECUT_CUSTOM = 4 };

extern unsigned char lock_block_detail; // "Lock block detail": remaps leave the day arrays alone
extern unsigned char block_window_off;  // the academic-year window is off while blocks change

// The View > Block width commands (type = command id - 40034): returns the
// type to show.
int recut_blocks(int type);
// Allocates (when absent) and fills the page's saved copy of its blocks;
// 0 when it cannot be allocated.
int save_block_starts(page_rec *page);
int near_old_boundary(const int16_t *starts, int i, int c, int unit, int type);
// With test 0 sets block starts 1 to count + 1 evenly over the page's days;
// with test 1 only answers whether any start differs from that spread.
int spread_block_dates(page_rec *page, int count, int test);
// Changes the number of blocks of the current block page, asking whether to
// spread the dates when they are not evenly spread. Returns 1 when changed.
int set_block_count(int count);
// After the page's first day or length changed: 1 on a page with block
// columns, else 0.
int refit_block_dates(int keep_inner);
void remap_block_assignments(int first, int last, const int *old_index);
// The person's cross-cover block values (what the block view reads) taken
// again from the cross-cover day layer over the current page's block
// columns: a block whose halves hold different values is split in halves;
// on a block the person works day by day, the first value found.
void xc_blocks_from_days(staff_rec *p);
void remap_block_layer(int first, int last, const int16_t *services, const int16_t *halves,
                       const uint8_t *splits, day_array_rec *days, const int *old_index);
