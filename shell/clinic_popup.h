// The menus of the clinic page: a clinic cell's menu (cancel, reinstate,
// erase, override, times, paste, notes), a person's menu (block
// assignments, continuity clinics, filters by service or report rule,
// sorting by rotation) and the row filter they share.
#pragma once

// The service id the clinic page's rows are filtered by; 0 none, negative
// a report rule's filter.
extern int row_filter;

// Whether clinic scheduling is on: a block schedule that has clinics.
int clinic_sched_on();

// A clinic cell's menu. mode 0 shows it; mode 1 cancels the cell's clinic
// when "&Cancel clinic" would be offered, else erases the cell; mode 2
// reinstates a cancelled clinic and does nothing when "&Cancel clinic"
// would be offered. Each change is one undo step. Returns 1 when the cell
// changed.
int clinic_cell_popup(int mode);
// The menu's two halves: the items of the cursor cell (their number, 0
// when the cursor is on no person's day) and the chosen item's work (by
// popup_choice; 1 when the cell changed).
struct pop_list;
int clinic_cell_build(pop_list *l);
int clinic_cell_act(pop_list *l, int letter);

// A person's menu on the clinic page outside the calendar format. Returns 0.
int clinic_staff_popup();

// Shows the clinic page's person rows by service: 0 every row; a service
// id the people on it (or covering it, or with with_pool on a service of
// its pool) on a weekday of the page; -1, -2, -3 the people the last rule
// run passed (only them, added, flipped). The row flags go to the custom
// view preset. Returns the number of rows shown.
int filter_rows_by_service(int service, int with_pool);
