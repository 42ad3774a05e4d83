// The right-click menus of a block page's grid: the column heading (what
// the block headings show, the block width, the page's block dates and the
// special-day highlight of a day column) and a person's block cell
// (requests, copy and paste, rotation locks, blue text, Highlight).
#pragma once

struct pop_list;
struct saved_blocks_rec;

// Bits of the block heading contents ("BLKH" and a page's own value).
enum {
    BLKH_DATES = 1,
    BLKH_NUMBERS = 2,
    BLKH_MONTH = 4,
    BLKH_SPLIT = 8,
    BLKH_1A1B = 16,
    BLKH_1ABCD = 32,
};

// The block starts copied by "C&opy block dates" with the page's first day
// and length; null when none was copied.
extern saved_blocks_rec *block_dates_copy;

int block_heading_build(pop_list *l);
void block_heading_act(pop_list *l, int letter);
// letter 0 shows the menu of the cursor column's heading; another letter
// carries out that item without a menu. Returns 0.
int block_heading_popup(int letter);

int block_cell_build(pop_list *l);
void block_cell_act(pop_list *l, int letter);
// The menu of the cursor's block cell. Returns 0.
int block_cell_popup();
