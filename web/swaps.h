// Online shift swaps and staff requests fetched from the Kavri service
// (web operation 8), and the swap pool page in the browser.
#pragma once

struct staff_rec;

enum { TIMER_SWAP_RETRY = 56 }; // a swap fetch that came during a check-out

extern signed char auto_requests; // a swap fetch also fetches announced requests; negative: one quiet fetch
extern unsigned char swap_fetch_wait; // a swap fetch came while a check-out ran

// Command 1003 (and timer 56): fetches the online swaps, and the requests
// the reply announced when auto_requests is set; tells what changed.
// During a check-out it only arms timer 56. Returns 0.
int get_swaps();
// Command 1007: fetches the requests. With text (size bytes) the result
// message goes there instead of a box. Returns the number of people whose
// requests were transferred when it did not show them itself, else 0.
int get_requests(char *text, int size);
// Shows prefix and, when swaps were applied, "Schedule updated with %d
// swap%s from Kavri." after it.
void swaps_message(const char *prefix);
// The person's swap pool page for the day's month in the browser.
void browse_swap_pool(const staff_rec *person, int day);
