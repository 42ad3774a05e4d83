// Page lookups.
#pragma once

struct obj_rec;
struct page_rec;

// The first page (list order) of a page type, or null.
page_rec *find_page_by_type(int type);
// The first call or shift page, or null.
page_rec *first_call_page();
// The number of block pages.
int count_block_pages();
// 1 plus the number of persons before the person in the staff list that
// have its staff type; 0 for a record that is not in the list.
int staff_rank_in_type(const obj_rec *person);
// The schedule is a call and shift schedule (not a block schedule).
int is_call_schedule();
