// The block page to show next from the block-page buttons.
#pragma once

// Picks the block page to show next (last_block_page_id) and, with go set,
// goes to it.
void select_start_page(int go);
