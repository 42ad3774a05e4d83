// The academic-year window of a block page's block array.
//
// Every routine that paints, copies, pastes or edits the columns of a block
// page applies the window first (mode 1) and, when that changed the page,
// restores it afterwards (mode 0).
#pragma once

struct page_rec;

// Mode 1 applies the window to the current page (and, with All staff on,
// gives every other block page the same days) when it applies and is not
// applied yet: 1 when the page changed, else 0. Mode 0 restores an applied
// window (0); a negative mode restores and returns the mode.
int set_block_year_window(int mode);
// Whether the window applies to the current page: a block page outside the
// all-staff view, with the window option on, showing days or weeks per
// column, or blocks per column with more than 20 blocks.
int block_year_window_applies();
// Whether the window is applied to the page now.
int block_window_applied(const page_rec *page);
// Forgets every applied window without restoring (the document is gone).
void forget_block_windows();
