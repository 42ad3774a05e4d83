// Block boundaries of block pages.
#pragma once

struct page_rec;

// With test 0 sets block starts 1 to count + 1 evenly over the page's days;
// with test 1 only answers whether any start differs from that spread.
int spread_block_dates(page_rec *page, int count, int test);
