// The current page and the view flags derived from it.
//
// Every flag changes only when a page is made current; until then they
// describe no page (cpg null, day columns).
#pragma once

struct page_rec;
struct obj_rec;

extern page_rec *cpg;                // the current page, or null
extern int col_days;                 // days per column: 1, 7, 14, 28, or 0 for block columns
extern unsigned char block_view;     // the page's column unit; nonzero: multi-day columns
extern unsigned char calendar_view;  // the page is shown in calendar format
extern unsigned char clinic_page;    // the page is a clinic page
extern unsigned char weekday_masked; // week columns of lines shifted by each line's weekday offset
extern int person_view;              // the person view is on
extern int cursor_col, cursor_row;   // the cursor cell
extern obj_rec *cur_row;             // the record of the row last selected
extern int last_block_page_id; // the block page to show next: 0 none chosen, -1 the one shown was taken
