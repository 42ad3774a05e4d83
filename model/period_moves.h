// Moves of the shown period of the current page.
#pragma once

// The current page's first day becomes day; on block pages the table,
// calendar and all-staff slots take it too, their lengths changed so that
// their last days stay.
void set_page_first_day(int day);
// Every block page takes the current page's first day and number of days.
void sync_block_page_dates();
// Moves the current page by 91 days (14 with Alt held), back when forward
// is 0; 1 when the move stays within the schedule's range (and, with
// apply, was made), else 0.
int scroll_page_dates(int forward, int apply);
