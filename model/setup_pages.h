// Block pages being set up: a page whose set-up mark (BINI) is still on
// takes over the block dates of whichever block page is being edited.
#pragma once

// Clears the current page's set-up mark; every other page that still
// carries the mark has its tallies recomputed and then takes over the
// current page's first day, day count, block count, block starts and split
// days. Returns how many pages took them over.
int sync_setup_block_pages();
