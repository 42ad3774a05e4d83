// A person's new-request flags: one mark per day on which a downloaded
// request was new, kept while the program runs (the file does not hold
// them), and the menu of a flag mark on one person's page that clears them.
#pragma once

struct pop_list;
struct staff_rec;

// Whether the person's day (index 1-1164) carries a flag.
int request_flag_at(const staff_rec *p, int day);
// Sets the flag of a day, creating the person's flag array on first use;
// 0 when the array cannot be made.
int set_request_flag(staff_rec *p, int day);
// The flags of the person on day indexes first-last.
int count_request_flags(const staff_rec *p, int first, int last);
// Clears the person's flags on day indexes first-last; returns how many went.
int clear_request_flags(staff_rec *p, int first, int last);
// Frees every person's flag array.
void free_request_flags();

int pref_flags_build(pop_list *l);
void pref_flags_act(pop_list *l, int letter);
// The menu of a new-request flag mark on the cursor day of the person's
// page: clears the day's flag, its run of flagged days, the person's flags
// of the page, everyone's of the page or of the whole year. Returns 0.
int pref_flags_popup();
